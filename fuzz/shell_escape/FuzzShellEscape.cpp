// Both shell escapings must give back exactly the input as one shell word, with no control byte and no
// unquoted character that a shell would act on.
#include "core/paste/PasteFormats.h"
#include "core/paste/ShellQuoting.h"
#include "core/paste/SmartPaste.h"
#include "core/text/Utf8.h"
#include "fuzz/support/Check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using vanto::fuzzing::check;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Quote removal as a POSIX shell with ANSI-C quoting does it; none when the word is not one safe word.
std::optional<std::string> unquoted(std::string_view word, bool tildeAllowed) {
    std::string out;
    std::size_t i = 0;
    if (tildeAllowed && !word.empty() && word[0] == '~') out += word[i++];
    while (i < word.size()) {
        const char c = word[i];
        if (isControlByte(static_cast<unsigned char>(c))) return std::nullopt;
        if (c == '\\') {
            if (i + 1 >= word.size() || isControlByte(static_cast<unsigned char>(word[i + 1]))) return std::nullopt;
            out += word[i + 1];
            i += 2;
        } else if (c == '\'') {
            const std::size_t close = word.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            out += word.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '$' && i + 1 < word.size() && word[i + 1] == '\'') {
            i += 2;
            while (i < word.size() && word[i] != '\'') {
                if (word[i] != '\\' || i + 1 >= word.size()) return std::nullopt;
                const char e = word[i + 1];
                i += 2;
                if (e == 'n')
                    out += '\n';
                else if (e == 't')
                    out += '\t';
                else if (e == 'r')
                    out += '\r';
                else if (e == 'x' && i + 1 < word.size() && hexValue(word[i]) >= 0 && hexValue(word[i + 1]) >= 0) {
                    out += static_cast<char>(hexValue(word[i]) * 16 + hexValue(word[i + 1]));
                    i += 2;
                } else
                    return std::nullopt;
            }
            if (i >= word.size()) return std::nullopt;
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80 || vanto::ShellQuoting::isSafe(static_cast<char32_t>(c))) {
            out += c;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool hasRawControl(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t c = vanto::Utf8::next(text, offset);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // File names may hold any bytes, UTF-8 or not.
    const std::string name(reinterpret_cast<const char*>(data), size);

    const std::string forTerminal = vanto::SmartPaste::shellEscaped(name);
    check(vanto::Utf8::isValid(forTerminal));
    check(!hasRawControl(forTerminal));
    check(name.empty() || unquoted(forTerminal, false) == name);

    const std::string quoted = vanto::PasteFormats::shellEscaped(name);
    check(vanto::Utf8::isValid(quoted));
    check(!hasRawControl(quoted));
    check(name.empty() || unquoted(quoted, true) == name);
    return 0;
}
