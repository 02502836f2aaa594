/*
 * Turns clip items and removed-secret records into compact JSON text and back. Writing builds an
 * insertion-ordered tree, dumps it and, for media with a list of further files, splices that list
 * into the finished text. Reading parses the whole text first, then walks the tree with
 * ObjectReader, which checks presence and type and carries a dotted path for error messages. Both
 * directions must agree on key names, raw values and the nesting of the content. A read gives a
 * full value or throws JsonError, so callers do not see a half-filled item.
 */
#include "core/model/ItemJson.h"

#include "core/text/Utf8.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vanto::ItemJson {

namespace {

using Json = nlohmann::json;
// Written keys keep the fields' declaration order, which makes stored rows easier to read.
using OrderedJson = nlohmann::ordered_json;

// --- Base64 (RFC 4648, standard alphabet, padded, no line breaks) ---

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encoded(const Bytes& bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits, the first one highest, and cut into four 6-bit
        // indexes. Bytes missing at the end count as zero, which gives the zero spare bits that
        // base64Decoded demands. The single byte 0x4D makes the chunk 0x4D0000, the indexes 19 and
        // 16, and so "TQ==".
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        out += base64Alphabet[(chunk >> 18) & 63];
        out += base64Alphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? base64Alphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64Alphabet[chunk & 63] : '=';
    }
    return out;
}

// Gives -1 for everything outside the alphabet. That includes "=", so a padding sign before the
// counted padding makes the decoding fail.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Only the canonical form: whole groups of four, "=" only as the last one or two characters, unused bits zero.
std::optional<Bytes> base64Decoded(std::string_view text) {
    // Empty text passes this test and decodes to an empty buffer, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // At most two signs count as padding. In "A===" the second character is still read as data and
    // refused.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t chunk = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        int value = base64Value(text[i]);
        if (value < 0) return std::nullopt;
        // Each character adds 6 bits at the low end. After every fourth one the 24 bits are full,
        // three bytes go out and the chunk starts again from zero.
        chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(chunk >> 16));
            out.push_back(static_cast<std::uint8_t>(chunk >> 8));
            out.push_back(static_cast<std::uint8_t>(chunk));
            chunk = 0;
        }
    }
    // Two characters were left over: 12 bits, of which the upper 8 are the byte and the lower 4
    // are spare. "TQ==" leaves 19 * 64 + 16 = 0x4D0 and gives 0x4D; "TR==" leaves 0x4D1 and is
    // refused, so one buffer has just one accepted text.
    if (padding == 2) {
        if (chunk & 0x0F) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(chunk >> 4));
    } else if (padding == 1) {
        // Three characters were left over: 18 bits, which are two bytes and two spare bits.
        if (chunk & 0x03) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(chunk >> 10));
        out.push_back(static_cast<std::uint8_t>(chunk >> 2));
    }
    return out;
}

// --- Writing ---

// nlohmann-json would stop at invalid UTF-8 and write non-finite numbers as null, which no reader accepts: both
// are refused here, before anything is written, naming the field.
const std::string& checkedText(const std::string& text, std::string_view field) {
    if (!Utf8::isValid(text)) throw JsonError("Text of \"" + std::string(field) + "\" is not valid UTF-8");
    return text;
}

double checkedNumber(double value, std::string_view field) {
    if (!std::isfinite(value)) throw JsonError("Number of \"" + std::string(field) + "\" is not finite");
    return value;
}

// As in the two functions below, an absent value leaves its key out instead of writing null.
// ObjectReader::optional() takes a missing key as absent, so the value survives the round trip.
void putText(OrderedJson& object, const char* key, const std::optional<std::string>& text) {
    if (text) object[key] = checkedText(*text, key);
}

void putDate(OrderedJson& object, const char* key, const std::optional<Date>& date) {
    if (date) object[key] = checkedNumber(date->seconds, key);
}

// A buffer that is present but empty still gets its key and reads back as present.
void putBytes(OrderedJson& object, const char* key, const std::optional<Bytes>& bytes) {
    if (bytes) object[key] = base64Encoded(*bytes);
}

OrderedJson encodeRichText(const RichText& text) {
    OrderedJson object = OrderedJson::object();
    object["plain"] = checkedText(text.plain, "plain");
    putBytes(object, "rtf", text.rtf);
    putBytes(object, "html", text.html);
    return object;
}

OrderedJson encodeColor(const ColorValue& color) {
    OrderedJson object = OrderedJson::object();
    object["red"] = checkedNumber(color.red, "red");
    object["green"] = checkedNumber(color.green, "green");
    object["blue"] = checkedNumber(color.blue, "blue");
    object["alpha"] = checkedNumber(color.alpha, "alpha");
    putText(object, "original", color.original);
    // Written as a number, which is why decodeColor() reads it with optionalInteger() and not with
    // optionalRaw().
    if (color.copiedFormat) object["copiedFormat"] = ColorFormats::rawValue(*color.copiedFormat);
    return object;
}

OrderedJson encodeMedia(const MediaInfo& media) {
    OrderedJson object = OrderedJson::object();
    object["name"] = checkedText(media.name, "name");
    object["art"] = MediaInfo::rawValue(media.art);
    object["typeIdentifier"] = checkedText(media.typeIdentifier, "typeIdentifier");
    if (media.fileURL) object["fileURL"] = media.fileURL->text();
    if (media.pixelWidth) object["pixelWidth"] = *media.pixelWidth;
    if (media.pixelHeight) object["pixelHeight"] = *media.pixelHeight;
    object["byteCount"] = media.byteCount;
    putBytes(object, "thumbnailPNG", media.thumbnailPNG);
    if (media.durationSeconds) object["durationSeconds"] = checkedNumber(*media.durationSeconds, "durationSeconds");
    // Stands in for the list, which encode() writes into the text itself.
    if (media.moreFileURLs) object["moreFileURLs"] = nullptr;
    return object;
}

// A JSON string as the JSON writer makes it.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            // Bytes of multi-byte UTF-8 characters pass through unchanged. They get here because
            // of the cast to unsigned char above: where char is signed they are negative and would
            // otherwise count as control characters.
            out += c;
        }
    }
    out += '"';
}

// The item's text with the list of further files put in place of its stand-in. As a JSON tree, a list of 100,000
// files would cost a node and a string each; written straight, it costs its text. Only the key can hold the stand-in:
// inside a string every quote is escaped.
std::string withFileList(const std::string& text, const FileList& files) {
    // This spelling fits dump() without an indent, which puts no space after the colon. Indented
    // output would not contain it.
    constexpr std::string_view key = "\"moreFileURLs\":";
    constexpr std::string_view standIn = "null";
    const std::size_t at = text.find(std::string(key) + std::string(standIn));
    // Two brackets, and for each file its text, two quotes and a comma. Texts of 10 and 12 bytes
    // count as 2 + 13 + 15 = 30, one more than the 29 written. Escapes can exceed the estimate;
    // the string then just grows.
    std::size_t length = 2;
    for (std::size_t i = 0; i < files.size(); ++i) length += files.text(i).size() + 3;
    std::string out;
    out.reserve(text.size() + length);
    // Copies everything up to and including the colon, so that the list takes the place of the
    // null alone.
    out.append(text, 0, at + key.size());
    out += '[';
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) out += ',';
        appendQuoted(out, files.text(i));
    }
    out += ']';
    out.append(text, at + key.size() + standIn.size());
    return out;
}

OrderedJson encodeSecret(const Secret& secret) {
    OrderedJson object = OrderedJson::object();
    object["maskedLabel"] = checkedText(secret.maskedLabel, "maskedLabel");
    object["value"] = checkedText(secret.value, "value");
    OrderedJson kinds = OrderedJson::array();
    // Order and duplicates are kept, and decodeSecret() reads the array back in the same order.
    for (SensitiveKind kind : secret.kinds) kinds.push_back(SensitiveKinds::rawValue(kind));
    object["kinds"] = std::move(kinds);
    object["isMarkedPrivate"] = secret.isMarkedPrivate;
    return object;
}

// {"<case>": {"_0": payload}}
OrderedJson encodeContent(const ClipContent& content) {
    // Starts as JSON null. A new kind needs a case both here and in decodeContent(); without one
    // here, null would be written as its payload, and the reader refuses that.
    OrderedJson payload;
    switch (content.kind()) {
        case ClipKind::text:
        case ClipKind::code:
            // Text and code share one payload form. The case key written around it tells them
            // apart.
            payload = encodeRichText(*content.asRichText());
            break;
        case ClipKind::link:
            payload = checkedText(*content.asLink(), "link");
            break;
        case ClipKind::color:
            payload = encodeColor(*content.asColor());
            break;
        case ClipKind::media:
            payload = encodeMedia(*content.asMedia());
            break;
        case ClipKind::secret:
            payload = encodeSecret(*content.asSecret());
            break;
    }
    OrderedJson wrapper = OrderedJson::object();
    // The payload sits under "_0" in an object of its own, and decodeContent() unwraps the same
    // two levels.
    wrapper["_0"] = std::move(payload);
    OrderedJson object = OrderedJson::object();
    object[std::string(ClipKinds::rawValue(content.kind()))] = std::move(wrapper);
    return object;
}

OrderedJson encodeItem(const ClipItem& item) {
    OrderedJson object = OrderedJson::object();
    object["id"] = item.id.text();
    object["content"] = encodeContent(item.content);
    object["contentKey"] = checkedText(item.contentKey, "contentKey");
    object["copiedAt"] = checkedNumber(item.copiedAt.seconds, "copiedAt");
    putText(object, "sourceAppName", item.sourceAppName);
    putText(object, "sourceBundleID", item.sourceBundleID);
    object["isPinned"] = item.isPinned;
    object["pinOrder"] = item.pinOrder;
    putText(object, "customTitle", item.customTitle);
    putText(object, "liveText", item.liveText);
    putDate(object, "expiresAt", item.expiresAt);
    putDate(object, "expiredAt", item.expiredAt);
    if (item.removal) object["removal"] = SecretRemovals::rawValue(*item.removal);
    // nlohmann-json takes a braced list as an object when each element is a pair that starts with
    // a string, so this writes an object with two keys and not an array of arrays.
    if (item.notSaved)
        object["notSaved"] = {{"isImage", item.notSaved->isImage}, {"byteCount", item.notSaved->byteCount}};
    putText(object, "pastedFormatID", item.pastedFormatID);
    return object;
}

OrderedJson encodeRemovedSecret(const RemovedSecret& record) {
    OrderedJson object = OrderedJson::object();
    // The kind may be unknown and is then left out, while the reason and both dates are written
    // for every record.
    if (record.kind) object["kind"] = SensitiveKinds::rawValue(*record.kind);
    object["copiedAt"] = checkedNumber(record.copiedAt.seconds, "copiedAt");
    object["removedAt"] = checkedNumber(record.removedAt.seconds, "removedAt");
    object["reason"] = SecretRemovals::rawValue(record.reason);
    putText(object, "sourceAppName", record.sourceAppName);
    putText(object, "sourceBundleID", record.sourceBundleID);
    return object;
}

// --- Reading ---

// One JSON object being read, with its path for error messages ("content.media._0.fileURL").
class ObjectReader {
public:
    ObjectReader(const Json& value, std::string path) : m_object(value), m_path(std::move(path)) {
        // Both members are set before this check runs, so where() can already name the place.
        if (!value.is_object()) throw JsonError("Expected an object at \"" + where() + "\"");
    }

    const Json& object() const { return m_object; }
    // An empty path stands for the top level: there "id" stays "id", while "media" under "content"
    // becomes "content.media".
    std::string pathOf(std::string_view key) const {
        return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
    }

    // A required key: present and not null.
    const Json& required(const char* key) const {
        auto it = m_object.find(key);
        if (it == m_object.end()) throw JsonError("Key \"" + pathOf(key) + "\" not found");
        if (it->is_null()) throw JsonError("Null value for key \"" + pathOf(key) + "\"");
        return *it;
    }
    // An optional key: missing and null both read as absent.
    const Json* optional(const char* key) const {
        auto it = m_object.find(key);
        return it == m_object.end() || it->is_null() ? nullptr : &*it;
    }

    // The typed getters combine required() or optional() with one of the static read functions
    // below. Those take a value and a path instead of a key, so that array elements can be read
    // with them too.
    std::string text(const char* key) const { return readText(required(key), pathOf(key)); }
    std::optional<std::string> optionalText(const char* key) const {
        const Json* value = optional(key);
        return value ? std::optional(readText(*value, pathOf(key))) : std::nullopt;
    }
    bool boolean(const char* key) const {
        const Json& value = required(key);
        if (!value.is_boolean()) throw mismatch("a Boolean", pathOf(key));
        return value.get<bool>();
    }
    std::int64_t integer(const char* key) const { return readInteger(required(key), pathOf(key)); }
    std::optional<std::int64_t> optionalInteger(const char* key) const {
        const Json* value = optional(key);
        return value ? std::optional(readInteger(*value, pathOf(key))) : std::nullopt;
    }
    double number(const char* key) const { return readNumber(required(key), pathOf(key)); }
    std::optional<double> optionalNumber(const char* key) const {
        const Json* value = optional(key);
        return value ? std::optional(readNumber(*value, pathOf(key))) : std::nullopt;
    }
    Date date(const char* key) const { return Date{number(key)}; }
    std::optional<Date> optionalDate(const char* key) const {
        std::optional<double> seconds = optionalNumber(key);
        return seconds ? std::optional(Date{*seconds}) : std::nullopt;
    }
    std::optional<Bytes> optionalBytes(const char* key) const {
        const Json* value = optional(key);
        if (!value) return std::nullopt;
        // Data that is present but malformed fails the whole read. Treating it as absent would
        // lose it silently at the next write.
        std::optional<Bytes> bytes = base64Decoded(readText(*value, pathOf(key)));
        if (!bytes) throw JsonError("Invalid Base64 data at \"" + pathOf(key) + "\"");
        return bytes;
    }
    std::optional<URL> optionalURL(const char* key) const {
        const Json* value = optional(key);
        return value ? std::optional(readURL(*value, pathOf(key))) : std::nullopt;
    }
    // An enumeration's raw value, read with `parse`.
    template <typename Parse>
    auto raw(const char* key, Parse parse) const {
        return readRaw(required(key), pathOf(key), parse);
    }
    // The return type is the optional that `parse` itself returns. It has to be spelled out
    // because the two return statements have different types, nullopt and the bare value from
    // readRaw(), which plain auto cannot reconcile.
    template <typename Parse>
    auto optionalRaw(const char* key, Parse parse) const -> std::remove_cvref_t<decltype(parse(std::string_view()))> {
        const Json* value = optional(key);
        if (!value) return std::nullopt;
        return readRaw(*value, pathOf(key), parse);
    }

    // Returns the error instead of throwing it, so the throw stands at the place of the check.
    static JsonError mismatch(const char* expected, const std::string& path) {
        return JsonError("Expected " + std::string(expected) + " at \"" + path + "\"");
    }
    static std::string readText(const Json& value, const std::string& path) {
        if (!value.is_string()) throw mismatch("a string", path);
        return value.get<std::string>();
    }
    static std::int64_t readInteger(const Json& value, const std::string& path) {
        // nlohmann-json stores a parsed non-negative integer as unsigned, and is_number_integer()
        // is true for that as well, so this test has to come first. Otherwise 9223372036854775808
        // would skip the range check and come out negative.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw JsonError("Number at \"" + path + "\" does not fit a 64-bit integer");
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
        }
        if (value.is_number_integer()) return value.get<std::int64_t>();
        // As the platform's reader does: a number written with a fraction or exponent is an integer when it is one.
        if (value.is_number_float()) {
            // The bounds are -2^63, included, and 2^63, excluded. Both are exact as doubles, while
            // 2^63 - 1 is not and would round up to a value the cast cannot hold. So 3.0 gives 3
            // and 1e3 gives 1000, but 2.5 and 1e19 throw.
            double number = value.get<double>();
            if (number == std::trunc(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
                return static_cast<std::int64_t>(number);
            throw JsonError("Number at \"" + path + "\" is not a 64-bit integer");
        }
        throw mismatch("an integer", path);
    }
    // Integers are accepted too, so a date written as 5 reads as 5.0 seconds.
    static double readNumber(const Json& value, const std::string& path) {
        if (!value.is_number()) throw mismatch("a number", path);
        return value.get<double>();
    }
    static URL readURL(const Json& value, const std::string& path) {
        std::optional<URL> url = URL::parse(readText(value, path));
        if (!url) throw JsonError("Invalid URL at \"" + path + "\"");
        return *url;
    }
    template <typename Parse>
    static auto readRaw(const Json& value, const std::string& path, Parse parse) {
        // `parse` takes the text and returns an optional. A value it does not know is an error,
        // also for optional keys: only a missing or null key reads as absent.
        std::string text = readText(value, path);
        auto result = parse(text);
        if (!result) throw JsonError("Cannot initialize from invalid raw value \"" + text + "\" at \"" + path + "\"");
        return *result;
    }

private:
    std::string where() const { return m_path.empty() ? "top level" : m_path; }

    // A reference, so the parsed tree must outlive the reader. In decode() the tree is a
    // temporary, which lives until the end of the full expression and so through all of
    // decodeItem().
    const Json& m_object;
    std::string m_path;
};

RichText decodeRichText(const ObjectReader& reader) {
    // The braces fill the fields by position, so this order has to follow the one in RichText.
    // They are also evaluated from left to right, so the first bad field is the one reported.
    return RichText{reader.text("plain"), reader.optionalBytes("rtf"), reader.optionalBytes("html")};
}

ColorValue decodeColor(const ObjectReader& reader) {
    ColorValue color;
    color.red = reader.number("red");
    color.green = reader.number("green");
    color.blue = reader.number("blue");
    color.alpha = reader.number("alpha");
    color.original = reader.optionalText("original");
    // The raw value is a number here, and raw() and optionalRaw() read only text, so the lookup
    // and its error message are written out.
    if (std::optional<std::int64_t> raw = reader.optionalInteger("copiedFormat")) {
        color.copiedFormat = ColorFormats::fromRawValue(*raw);
        if (!color.copiedFormat)
            throw JsonError("Cannot initialize from invalid raw value " + std::to_string(*raw) + " at \"" +
                            reader.pathOf("copiedFormat") + "\"");
    }
    return color;
}

MediaInfo decodeMedia(const ObjectReader& reader) {
    MediaInfo media;
    media.name = reader.text("name");
    media.art = reader.raw("art", MediaInfo::artFromRawValue);
    media.typeIdentifier = reader.text("typeIdentifier");
    media.fileURL = reader.optionalURL("fileURL");
    media.pixelWidth = reader.optionalInteger("pixelWidth");
    media.pixelHeight = reader.optionalInteger("pixelHeight");
    media.byteCount = reader.integer("byteCount");
    media.thumbnailPNG = reader.optionalBytes("thumbnailPNG");
    media.durationSeconds = reader.optionalNumber("durationSeconds");
    // An empty array still sets the field, so an empty list and an absent one stay apart.
    if (const Json* urls = reader.optional("moreFileURLs")) {
        std::string path = reader.pathOf("moreFileURLs");
        if (!urls->is_array()) throw ObjectReader::mismatch("an array", path);
        std::vector<URL> read;
        read.reserve(urls->size());
        // The index goes into the path: a bad third entry is reported at
        // "content.media._0.moreFileURLs[2]". One bad entry fails the whole item.
        for (std::size_t i = 0; i < urls->size(); ++i)
            read.push_back(ObjectReader::readURL((*urls)[i], path + "[" + std::to_string(i) + "]"));
        media.moreFileURLs = FileList(read);
    }
    return media;
}

Secret decodeSecret(const ObjectReader& reader) {
    Secret secret;
    secret.maskedLabel = reader.text("maskedLabel");
    secret.value = reader.text("value");
    const Json& kinds = reader.required("kinds");
    std::string path = reader.pathOf("kinds");
    if (!kinds.is_array()) throw ObjectReader::mismatch("an array", path);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::string elementPath = path + "[" + std::to_string(i) + "]";
        // required() guards only values found by key, so null elements are tested here. Without
        // this they would still fail in readText(), but with the message for a wrong type.
        if (kinds[i].is_null()) throw JsonError("Null value at \"" + elementPath + "\"");
        secret.kinds.push_back(ObjectReader::readRaw(kinds[i], elementPath, SensitiveKinds::fromRawValue));
    }
    secret.isMarkedPrivate = reader.boolean("isMarkedPrivate");
    return secret;
}

ClipContent decodeContent(const ObjectReader& reader) {
    // All known kinds are counted instead of stopping at the first match, so content with two
    // cases is refused as ambiguous, just like content with none. Keys that name no known kind are
    // not counted.
    std::optional<ClipKind> found;
    int count = 0;
    for (ClipKind kind : ClipKinds::allCases) {
        if (reader.object().contains(std::string(ClipKinds::rawValue(kind)))) {
            found = kind;
            ++count;
        }
    }
    if (count != 1) throw JsonError("Invalid number of keys found, expected one.");
    // An owned copy, because required() takes a null-terminated string.
    std::string key(ClipKinds::rawValue(*found));
    // Goes down the two levels that encodeContent() wrote. For a link the path grows from
    // "content" to "content.link" and then "content.link._0".
    ObjectReader wrapper(reader.required(key.c_str()), reader.pathOf(key));
    const Json& payload = wrapper.required("_0");
    std::string path = wrapper.pathOf("_0");
    switch (*found) {
        case ClipKind::text:
            return ClipContent::text(decodeRichText(ObjectReader(payload, path)));
        case ClipKind::code:
            return ClipContent::code(decodeRichText(ObjectReader(payload, path)));
        case ClipKind::link:
            // A link's payload is a bare string, so it is read directly; an ObjectReader would
            // refuse it.
            return ClipContent::link(ObjectReader::readText(payload, path));
        case ClipKind::color:
            return ClipContent::color(decodeColor(ObjectReader(payload, path)));
        case ClipKind::media:
            return ClipContent::media(decodeMedia(ObjectReader(payload, path)));
        case ClipKind::secret:
            return ClipContent::secret(decodeSecret(ObjectReader(payload, path)));
    }
    // Every case above returns, so this is reached only when a kind listed in allCases has no case
    // in the switch.
    throw JsonError("Invalid number of keys found, expected one.");
}

// Keys that are not asked for are ignored, so an extra field does not stop a read. A new field
// should be read as optional: a required one would make all rows stored without it unreadable.
ClipItem decodeItem(const ObjectReader& reader) {
    ClipItem item;
    std::string id = reader.text("id");
    std::optional<Uuid> uuid = Uuid::parse(id);
    // The path can be a literal here, as with "content" and "notSaved" below, because decode()
    // reads the item at the top level. Inside another object these would have to go through
    // pathOf().
    if (!uuid) throw JsonError("Invalid UUID string \"" + id + "\" at \"id\"");
    item.id = *uuid;
    item.content = decodeContent(ObjectReader(reader.required("content"), "content"));
    item.contentKey = reader.text("contentKey");
    item.copiedAt = reader.date("copiedAt");
    item.sourceAppName = reader.optionalText("sourceAppName");
    item.sourceBundleID = reader.optionalText("sourceBundleID");
    item.isPinned = reader.boolean("isPinned");
    item.pinOrder = reader.integer("pinOrder");
    item.customTitle = reader.optionalText("customTitle");
    item.liveText = reader.optionalText("liveText");
    item.expiresAt = reader.optionalDate("expiresAt");
    item.expiredAt = reader.optionalDate("expiredAt");
    // An unknown value throws; it does not read as "not removed".
    item.removal = reader.optionalRaw("removal", SecretRemovals::fromRawValue);
    if (const Json* notSaved = reader.optional("notSaved")) {
        ObjectReader notSavedReader(*notSaved, "notSaved");
        // The object itself is optional, but once it is there both of its keys are required.
        item.notSaved = NotSaved{notSavedReader.boolean("isImage"), notSavedReader.integer("byteCount")};
    }
    item.pastedFormatID = reader.optionalText("pastedFormatID");
    return item;
}

RemovedSecret decodeRemovedSecret(const ObjectReader& reader) {
    RemovedSecret record;
    // A missing kind is fine, an unknown one throws, and in decodeRemovedSecrets() that fails the
    // whole list.
    record.kind = reader.optionalRaw("kind", SensitiveKinds::fromRawValue);
    record.copiedAt = reader.date("copiedAt");
    record.removedAt = reader.date("removedAt");
    record.reason = reader.raw("reason", SecretRemovals::fromRawValue);
    record.sourceAppName = reader.optionalText("sourceAppName");
    record.sourceBundleID = reader.optionalText("sourceBundleID");
    return record;
}

Json parsed(std::string_view json) {
    try {
        // Parses the complete range, so empty input and trailing text after the first value are
        // errors as well.
        return Json::parse(json.begin(), json.end());
    } catch (const Json::exception& error) {
        throw JsonError(std::string("The data is not valid JSON: ") + error.what());
    }
}

}  // namespace

std::string encode(const ClipItem& item) {
    std::string text = encodeItem(item).dump();
    const MediaInfo* media = item.content.asMedia();
    if (!media || !media->moreFileURLs) return text;
    return withFileList(text, *media->moreFileURLs);
}

ClipItem decode(std::string_view json) {
    return decodeItem(ObjectReader(parsed(json), ""));
}

std::string encodeRemovedSecrets(const std::vector<RemovedSecret>& records) {
    OrderedJson array = OrderedJson::array();
    for (const RemovedSecret& record : records) array.push_back(encodeRemovedSecret(record));
    return array.dump();
}

std::vector<RemovedSecret> decodeRemovedSecrets(std::string_view json) {
    // Kept in a variable because the readers made in the loop refer into this tree.
    Json array = parsed(json);
    if (!array.is_array()) throw JsonError("Expected an array at \"top level\"");
    std::vector<RemovedSecret> records;
    records.reserve(array.size());
    // The index is the start of the path, so a fault in the fourth record is reported at
    // "[3].copiedAt".
    for (std::size_t i = 0; i < array.size(); ++i)
        records.push_back(decodeRemovedSecret(ObjectReader(array[i], "[" + std::to_string(i) + "]")));
    return records;
}

}  // namespace vanto::ItemJson
