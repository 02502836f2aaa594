#include "core/sensitive/NextStop.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/text/Utf8.h"

namespace vanto::SensitiveDataDetector {

NextStop::NextStop(std::string_view text, bool atWhiteSpace, std::string_view bytes, bool skipsEscaped)
    : m_text(text), m_atWhiteSpace(atWhiteSpace), m_bytes(bytes), m_skipsEscaped(skipsEscaped) {}

std::size_t NextStop::from(std::size_t at) {
    if (at >= m_start && at <= m_end) return m_end;
    std::size_t end = at;
    while (end < m_text.size()) {
        if (end == m_start) {  // the stretch read last goes on from here
            end = m_end;
            break;
        }
        const char c = m_text[end];
        // Whether a byte stops depends on the byte before it only, never on where the search started: the
        // stretch read last serves any later question.
        if (static_cast<unsigned char>(c) < 0x80 && m_bytes.find(c) != std::string::npos &&
            !(m_skipsEscaped && c != '\n' && end > 0 && m_text[end - 1] == '\\'))
            break;
        std::size_t next = end;
        const char32_t code = Utf8::next(m_text, next);
        if (m_atWhiteSpace && isPatternSpace(code)) break;
        end = next;
    }
    m_start = at;
    m_end = end;
    return end;
}

}  // namespace vanto::SensitiveDataDetector
