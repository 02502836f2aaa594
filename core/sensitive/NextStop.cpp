#include "core/sensitive/NextStop.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/text/Utf8.h"

namespace vanto::SensitiveDataDetector {

NextStop::NextStop(std::string_view text, bool atWhiteSpace, std::string_view bytes)
    : m_text(text), m_atWhiteSpace(atWhiteSpace), m_bytes(bytes) {}

std::size_t NextStop::from(std::size_t at) {
    if (at >= m_start && at <= m_end) return m_end;
    std::size_t end = at;
    while (end < m_text.size()) {
        if (end == m_start) {  // the stretch read last goes on from here
            end = m_end;
            break;
        }
        const char c = m_text[end];
        if (static_cast<unsigned char>(c) < 0x80 && m_bytes.find(c) != std::string::npos) break;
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
