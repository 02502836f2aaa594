#include "platform/linux/JsonArrayCut.h"

#include <vector>

namespace vanto {

QByteArray JsonArrayCut::cut(const QByteArray& text, std::size_t maximumLength, std::size_t maximumDepth) {
    struct Container {
        char closer;
        // In an array, how many of its commas were read (while it is not being cut).
        std::size_t commas = 0;
    };
    std::vector<Container> open;
    QByteArray result;
    // The text before this offset is in the result or dropped.
    qsizetype copied = 0;
    // How many containers are open around the array being cut, itself included; 0 when none is.
    std::size_t cutDepth = 0;
    bool inString = false;
    const char* bytes = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char byte = bytes[i];
        if (inString) {
            if (byte == '\\')
                ++i;  // the escaped byte, a quote or backslash included, cannot end the string
            else if (byte == '"')
                inString = false;
            continue;
        }
        switch (byte) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (open.size() == maximumDepth) return text;
            open.push_back({byte == '[' ? ']' : '}'});
            break;
        case ']':
        case '}':
            if (open.empty() || open.back().closer != byte) return text;
            if (open.size() == cutDepth) {
                copied = i;
                cutDepth = 0;
            }
            open.pop_back();
            break;
        case ',':
            if (cutDepth == 0 && !open.empty() && open.back().closer == ']' && ++open.back().commas == maximumLength) {
                result.append(bytes + copied, i - copied);
                copied = i;
                cutDepth = open.size();
            }
            break;
        default:
            break;
        }
    }
    if (inString || !open.empty() || result.isEmpty()) return text;  // unclosed, or nothing was cut
    result.append(bytes + copied, text.size() - copied);
    return result;
}

}  // namespace vanto
