#include "platform/linux/JsonFileDefaults.h"

#include "core/support/Log.h"
#include "core/text/Utf8.h"
#include "platform/RegularFile.h"
#include "platform/linux/DefaultsFileWriter.h"
#include "platform/linux/JsonArrayCut.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vanto {

using nlohmann::json;

namespace {

bool isPlainName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

// The deepest JSON a file of storable values holds: the file's object, then for each nested array or dictionary
// its typed entry and its container, then the typed entry of a plain value.
constexpr int maximumFileDepth = 2 * DefaultsValue::maximumDepth + 2;

// No setting holds an array longer than this (the longest, the deletions a session could not make, holds at most
// the history's 2000 ids); a file that holds millions would take minutes to read at every start.
constexpr std::size_t maximumArrayLength = 10'000;

// Builds the document from the parser's events, as the parser's own builder does, within two bounds: containers
// nested deeper than any storable value would make the file unreadable (writing or reading such a document back
// would walk it deeper than the stack allows), and an array keeps its first maximumArrayLength elements, the rest
// being read past without being kept. (The parser's filtering callback could drop them too, but it looks over the
// whole container that holds each object it ends: a long array of objects took minutes.)
class BoundedBuilder : public json::json_sax_t {
public:
    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(json::number_integer_t value) override { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) override { return add(value); }
    bool number_float(json::number_float_t value, const std::string&) override { return add(value); }
    bool string(std::string& value) override { return add(std::move(value)); }
    bool binary(json::binary_t& value) override { return add(std::move(value)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(std::string& name) override {
        m_key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& error) override { throw error; }

    json document;
    bool isTooDeep = false;

private:
    template <class Value>
    bool add(Value&& value) {
        if (m_skipped > 0) return true;
        if (json* place = slot()) *place = json(std::forward<Value>(value));
        return true;
    }
    // Where the next value goes; none when its array is full.
    json* slot() {
        if (m_open.empty()) return &document;
        json& parent = *m_open.back();
        if (parent.is_object()) return &parent[m_key];
        if (parent.size() >= maximumArrayLength) return nullptr;
        parent.push_back(nullptr);
        return &parent.back();
    }
    bool open(json container) {
        if (m_skipped > 0) {
            ++m_skipped;
            return true;
        }
        if (static_cast<int>(m_open.size()) >= maximumFileDepth) {
            isTooDeep = true;
            return false;
        }
        json* place = slot();
        if (!place) {
            m_skipped = 1;
            return true;
        }
        *place = std::move(container);
        m_open.push_back(place);
        return true;
    }
    bool close() {
        if (m_skipped > 0)
            --m_skipped;
        else
            m_open.pop_back();
        return true;
    }

    // The containers open now, outermost first; only the innermost grows, so the others stay where they are.
    std::vector<json*> m_open;
    std::string m_key;
    // How deep the container being read past nests.
    int m_skipped = 0;
};

// The file's text with its long arrays cut as it is read (the parser reads a million elements past for seconds,
// and holding them costs as long again), or its whole text when the cut cannot follow it: one left open, damaged,
// or whose dropped elements nest deeper than the file may (the builder bounds that one).
QByteArray textOf(QFile& file) {
    JsonArrayCut cut(maximumArrayLength, static_cast<std::size_t>(maximumFileDepth));
    QByteArray part(64 * 1024, Qt::Uninitialized);
    qint64 length = 0;
    while ((length = file.read(part.data(), part.size())) > 0 && cut.add(QByteArrayView(part.data(), length))) {
    }
    if (length == 0)  // the whole file was read
        if (std::optional<QByteArray> text = cut.text()) return std::move(*text);
    file.seek(0);
    return file.readAll();
}

// The text parsed (arrays to their first maximumArrayLength elements), or none when it nests deeper than any
// storable value would. Throws json::exception for text that is not JSON.
std::optional<json> parseBounded(const QByteArray& text) {
    BoundedBuilder builder;
    json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.isTooDeep) return std::nullopt;
    return std::move(builder.document);
}

json typed(const char* type, json value) {
    json entry = json::object();
    entry["type"] = type;
    entry["value"] = std::move(value);
    return entry;
}

json encode(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return typed("bool", v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return typed("int", v);
            } else if constexpr (std::is_same_v<T, double>) {
                return typed("double", v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return typed("string", v);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                const QByteArray bytes(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
                return typed("data", bytes.toBase64().toStdString());
            } else if constexpr (std::is_same_v<T, DefaultsArray>) {
                json array = json::array();
                for (const DefaultsValue& element : v) array.push_back(encode(element));
                return typed("array", std::move(array));
            } else {
                json object = json::object();
                for (const auto& [key, element] : v) object[key] = encode(element);
                return typed("dict", std::move(object));
            }
        },
        value.value);
}

// Recurses no deeper than the file's nesting, which parseBounded limits.
std::optional<DefaultsValue> decode(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const auto& name = type->get_ref<const std::string&>();

    if (name == "bool" && value->is_boolean()) return DefaultsValue{value->get<bool>()};
    if (name == "int" && value->is_number_integer()) {
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
        return DefaultsValue{value->get<std::int64_t>()};
    }
    if (name == "double" && value->is_number()) return DefaultsValue{value->get<double>()};
    if (name == "string" && value->is_string()) return DefaultsValue{value->get<std::string>()};
    if (name == "data" && value->is_string()) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value->get<std::string>()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        return DefaultsValue{Bytes(decoded.decoded.begin(), decoded.decoded.end())};
    }
    if (name == "array" && value->is_array()) {
        DefaultsArray array;
        for (const json& element : *value) {
            auto decodedElement = decode(element);
            if (!decodedElement) return std::nullopt;
            array.push_back(std::move(*decodedElement));
        }
        return DefaultsValue{std::move(array)};
    }
    if (name == "dict" && value->is_object()) {
        DefaultsDictionary dictionary;
        for (const auto& [key, element] : value->items()) {
            auto decodedElement = decode(element);
            if (!decodedElement) return std::nullopt;
            dictionary.emplace(key, std::move(*decodedElement));
        }
        return DefaultsValue{std::move(dictionary)};
    }
    return std::nullopt;
}

}  // namespace

JsonFileDefaults::JsonFileDefaults(std::string domain) : m_domain(std::move(domain)) {
    if (!isPlainName(m_domain)) throw std::invalid_argument("not a defaults domain: " + m_domain);
    m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vanto");
    m_path = m_folder + QLatin1Char('/') + QString::fromStdString(m_domain) + QStringLiteral(".json");
    // Another object of this domain may still be writing what it was given.
    flush();
    load();
}

JsonFileDefaults::~JsonFileDefaults() {
    if (!flush()) Log::error(Log::Category::app) << "The defaults of " << m_domain << " may not have been written";
}

void JsonFileDefaults::load() {
    if (RegularFile::kind(m_path) == RegularFile::Kind::missing) return;
    m_unreadable = true;
    // Anything but a regular file (a named pipe would hold start-up for ever) is set aside like a damaged file.
    const std::unique_ptr<QFile> file = RegularFile::open(m_path);
    if (!file) {
        Log::error(Log::Category::app) << "Cannot read the defaults of " << m_domain << ": not a readable file";
        return;
    }
    try {
        std::optional<json> parsed = parseBounded(textOf(*file));
        if (!parsed) {
            Log::error(Log::Category::app)
                << "The defaults of " << m_domain << " nest deeper than " << maximumFileDepth << " levels";
            return;
        }
        json document = std::move(*parsed);
        if (!document.is_object()) {
            Log::error(Log::Category::app) << "The defaults of " << m_domain << " are not a JSON object";
            return;
        }
        m_entries = std::move(document);
        m_exists = true;
        m_unreadable = false;
    } catch (const json::exception& error) {
        // The parser's message quotes the file, so only its error number is logged.
        Log::error(Log::Category::app) << "The defaults of " << m_domain << " are not valid JSON (error " << error.id
                                       << ")";
    }
}

void JsonFileDefaults::write() {
    DefaultsFileWriter::shared().submit({.domain = m_domain,
                                         .folder = m_folder,
                                         .path = m_path,
                                         .contents = m_entries.dump(2) + "\n",
                                         .setAsideUnreadable = m_unreadable});
    m_unreadable = false;
    m_exists = true;
}

bool JsonFileDefaults::flush() const {
    return DefaultsFileWriter::shared().waitUntilWritten(m_path, flushDeadline);
}

std::optional<DefaultsValue> JsonFileDefaults::value(const std::string& key) const {
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end()) return std::nullopt;
    auto decoded = decode(*entry);
    if (!decoded) Log::error(Log::Category::app) << "Unreadable defaults entry " << key << " of " << m_domain;
    return decoded;
}

void JsonFileDefaults::set(const std::string& key, const DefaultsValue& value) {
    if (!Utf8::isValid(key) || !isStorable(value))
        throw std::invalid_argument("a defaults value that cannot be stored, for " + m_domain);
    m_entries[key] = encode(value);
    write();
}

void JsonFileDefaults::remove(const std::string& key) {
    if (m_entries.erase(key) > 0) write();
}

std::optional<DefaultsDictionary> JsonFileDefaults::entries() const {
    if (!m_exists) return std::nullopt;
    DefaultsDictionary dictionary;
    for (const auto& [key, entry] : m_entries.items()) {
        if (auto decoded = value(key)) dictionary.emplace(key, std::move(*decoded));
    }
    return dictionary;
}

void JsonFileDefaults::removeDomain() {
    m_entries = json::object();
    m_exists = false;
    m_unreadable = false;
    DefaultsFileWriter::shared().submit(
        {.domain = m_domain, .folder = m_folder, .path = m_path, .contents = std::nullopt});
}

std::unique_ptr<Defaults> JsonFileDefaults::domain(const std::string& name) const {
    return std::make_unique<JsonFileDefaults>(name);
}

}  // namespace vanto
