#include "platform/linux/JsonArrayCut.h"

#include <array>
#include <string_view>

namespace vanto {

namespace {

// A table of the bytes given, so that the bytes the pass passes over cost one look-up each.
constexpr std::array<bool, 256> tableOf(std::string_view bytes) {
    std::array<bool, 256> table{};
    for (const char byte : bytes) table[static_cast<unsigned char>(byte)] = true;
    return table;
}
// The bytes that matter outside strings, and in them.
constexpr std::array<bool, 256> structural = tableOf("\"[]{},");
constexpr std::array<bool, 256> stringEnds = tableOf("\"\\");

}  // namespace

JsonArrayCut::JsonArrayCut(std::size_t maximumLength, std::size_t maximumDepth)
    : m_maximumLength(maximumLength), m_maximumDepth(maximumDepth) {}

bool JsonArrayCut::add(QByteArrayView part) {
    if (m_failed) return false;
    const char* bytes = part.data();
    // The part's bytes before this offset are in the text or dropped.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char byte = bytes[i];
        if (m_escaped) {
            m_escaped = false;
            continue;
        }
        if (!(m_inString ? stringEnds : structural)[static_cast<unsigned char>(byte)]) continue;
        if (m_inString) {
            if (byte == '\\')
                m_escaped = true;
            else
                m_inString = false;
            continue;
        }
        switch (byte) {
            case '"':
                m_inString = true;
                break;
            case '[':
            case '{':
                if (m_open.size() == m_maximumDepth) {
                    m_failed = true;
                    return false;
                }
                m_open.push_back({byte == '[' ? ']' : '}'});
                break;
            case ']':
            case '}':
                if (m_open.empty() || m_open.back().closer != byte) {
                    m_failed = true;
                    return false;
                }
                if (m_open.size() == m_cutDepth) {
                    copied = i;
                    m_cutDepth = 0;
                }
                m_open.pop_back();
                break;
            default:  // a comma
                if (m_cutDepth == 0 && !m_open.empty() && m_open.back().closer == ']' &&
                    ++m_open.back().commas == m_maximumLength) {
                    m_text.append(bytes + copied, i - copied);
                    m_cutDepth = m_open.size();
                }
                break;
        }
    }
    if (m_cutDepth == 0) m_text.append(bytes + copied, part.size() - copied);
    return true;
}

std::optional<QByteArray> JsonArrayCut::text() const {
    if (m_failed || m_inString || !m_open.empty()) return std::nullopt;
    return m_text;
}

}  // namespace vanto
