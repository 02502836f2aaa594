#include "core/sensitive/AssignmentPattern.h"

#include "core/sensitive/ByteScan.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace vanto {

namespace {

const char* const annotationCore = R"([A-Za-z_]\w*)";

}  // namespace

bool isPatternSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// One try at one start. Where a "[" after an annotation is closed is remembered between tries: the tries come
// in text order, so each stretch of a line is read once.
class AssignmentPattern::Attempt {
public:
    Attempt(const AssignmentPattern& pattern, std::string_view subject) : m_pattern(pattern), m_subject(subject) {}

    std::optional<Regex::Match> at(std::size_t start) {
        auto name = m_pattern.m_name.find(m_subject, start);
        if (!name) return std::nullopt;
        const std::size_t afterName = name->range().upper;
        // An annotation starts with blanks and a colon: without one the pattern is not asked.
        auto annotation = colonFollows(afterName) ? m_pattern.m_annotation.find(m_subject, afterName) : std::nullopt;
        if (annotation) {
            const std::size_t end = annotation->range().upper;
            if (end < m_subject.size() && m_subject[end] == '[') {
                const std::size_t close = bracketEnd(end + 1);
                if (close < m_subject.size() && m_subject[close] == ']')
                    if (auto match = valueAt(start, *name, close + 1)) return match;
            } else if (auto match = valueAt(start, *name, end)) {
                return match;
            }
        }
        return valueAt(start, *name, afterName);
    }

private:
    std::optional<Regex::Match> valueAt(std::size_t start, const Regex::Match& name, std::size_t at) {
        // The value after an annotation is often the one the next name's try looks for right after it: the last
        // two are kept.
        if (m_values[0].first != at) {
            std::swap(m_values[0], m_values[1]);
            if (m_values[0].first != at) m_values[0] = {at, m_pattern.m_value.find(m_subject, at)};
        }
        const std::optional<Regex::Match>& value = m_values[0].second;
        if (!value) return std::nullopt;
        std::array<std::optional<ByteRange>, Regex::Match::maxGroups> groups = {ByteRange{start, value->range().upper},
                                                                                name.group(1)};
        const int count = 2 + m_pattern.m_value.groups();
        for (int i = 2; i < count; ++i) groups[static_cast<std::size_t>(i)] = value->group(i - 1);
        return Regex::Match(std::span(groups.data(), static_cast<std::size_t>(count)));
    }

    bool colonFollows(std::size_t at) const {
        for (std::size_t next = at; at < m_subject.size() && isPatternSpace(Utf8::next(m_subject, next));) at = next;
        return at < m_subject.size() && m_subject[at] == ':';
    }

    // The first "]" or line feed at or after `from`.
    std::size_t bracketEnd(std::size_t from) {
        if (from >= m_scannedFrom && from <= m_stop) return m_stop;
        m_scannedFrom = from;
        m_stop = from;
        while (m_stop < m_subject.size() && m_subject[m_stop] != ']' && m_subject[m_stop] != '\n') ++m_stop;
        return m_stop;
    }

    const AssignmentPattern& m_pattern;
    std::string_view m_subject;
    // The last scan for a bracket's end: from m_scannedFrom to m_stop (empty before the first).
    std::size_t m_scannedFrom = 1;
    std::size_t m_stop = 0;
    // The last two values looked for, by where they were looked for.
    std::array<std::pair<std::size_t, std::optional<Regex::Match>>, 2> m_values = {
        {{std::string_view::npos, std::nullopt}, {std::string_view::npos, std::nullopt}}};
};

AssignmentPattern::AssignmentPattern(Names names, std::string_view value)
    : m_plain("(?i)" + std::string(names.pattern) + R"(["']?(?:\s*:\s*)" + annotationCore + R"((?:\[[^\]\n]*\])?)?)" +
              std::string(value)),
      m_leads(names.leads),
      m_finalBytes(names.finalBytes),
      m_longestName(names.longest),
      m_name("(?i)" + std::string(names.pattern) + R"(["']?)", Regex::anchored),
      m_annotation(std::string(R"((?i)\s*:\s*)") + annotationCore, Regex::anchored),
      m_value("(?i)" + std::string(value), Regex::anchored) {}

// Every match has a ':' or '=' after its name, the name's quote and blanks: the starts worth trying are the
// places within a name's length before each such mark where a name can begin, when a name can end where the
// blanks begin. They come out in text order.
void AssignmentPattern::forEachStart(std::string_view subject, const std::function<void(std::size_t)>& visit) const {
    std::size_t next = 0;  // every start before this has been looked at
    for (std::size_t mark = ByteScan::nextEither(subject, 0, ':', '='); mark < subject.size();
         mark = ByteScan::nextEither(subject, mark + 1, ':', '=')) {
        std::size_t end = mark;
        for (std::size_t previous = end; end > 0 && isPatternSpace(Utf8::previous(subject, previous));) end = previous;
        const bool quoted = end > 0 && (subject[end - 1] == '"' || subject[end - 1] == '\'');
        const std::size_t nameEnd = end - (quoted ? 1 : 0);
        if (nameEnd == 0 || m_finalBytes.find(subject[nameEnd - 1]) == std::string::npos) continue;
        const std::size_t reach = m_longestName + (quoted ? 1 : 0);
        for (std::size_t start = std::max(next, end > reach ? end - reach : 0); start < end; ++start)
            if (mayStartAt(subject, start)) visit(start);
        next = std::max(next, end);
    }
}

bool AssignmentPattern::mayStartAt(std::string_view subject, std::size_t at) const {
    if (at + 1 >= subject.size()) return false;
    const auto first = static_cast<unsigned char>(subject[at]);
    const auto second = static_cast<unsigned char>(subject[at + 1]);
    if (first >= 0x80 || second >= 0x80) return true;
    // Setting bit 5 lowers ASCII capitals and turns no other byte into a small letter.
    const char lead[2] = {static_cast<char>(first | 0x20), static_cast<char>(second | 0x20)};
    for (std::size_t i = 0; i + 1 < m_leads.size(); i += 3)
        if (m_leads[i] == lead[0] && m_leads[i + 1] == lead[1]) return true;
    return false;
}

void AssignmentPattern::scan(std::string_view subject,
                             const std::function<std::size_t(const Regex::Match&)>& visit) const {
    Attempt attempt(*this, subject);
    std::size_t from = 0;
    forEachStart(subject, [&](std::size_t start) {
        if (start < from) return;
        if (auto match = attempt.at(start)) from = std::max(match->range().upper, visit(*match));
    });
}

}  // namespace vanto
