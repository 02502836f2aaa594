#include "core/sensitive/PasswordFinder.h"

#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SecretValue.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace vanto::SensitiveDataDetector {

namespace {

const char* const eightBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

bool isAllNumbers(std::string_view value) {
    bool numbers = true;
    Graphemes::forEach(value, [&](std::string_view character) {
        std::size_t offset = 0;
        numbers = CharacterScan::isNumber(Utf8::next(character, offset));
        return numbers;
    });
    return numbers;
}

bool hasNonLetter(std::string_view value) {
    bool found = false;
    Graphemes::forEach(value, [&](std::string_view character) {
        std::size_t offset = 0;
        found = !CharacterScan::isLetter(Utf8::next(character, offset));
        return !found;
    });
    return found;
}

// The rule that each keyword adds to the shared value test.
bool passesKeywordRule(std::string_view keyword, std::string_view value, bool isQuoted) {
    const std::string lower = Text::lowercased(keyword);
    if (lower == "pin") {
        std::size_t length = Graphemes::count(value);
        return length >= 4 && length <= 8 && isAllNumbers(value);
    }
    if (lower == "pass") return isQuoted || (Graphemes::count(value) >= 4 && hasNonLetter(value));
    if (lower == "pwd")
        return !(Text::startsWith(value, "/") || Text::startsWith(value, "~") || Text::startsWith(value, "."));
    return true;
}

void keywordPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    std::string_view subject = text.substr(window.lower, window.size());
    passwordAssignments().scan(subject, [&](const Regex::Match& match) {
        const bool isQuoted = !match.group(4);
        ByteRange value = *match.group(match.group(2) ? 2 : match.group(3) ? 3 : 4);
        value = {window.lower + value.lower, window.lower + value.upper};
        if (value.isEmpty()) return;
        const std::size_t keywordStart = window.lower + match.group(1)->lower;
        // A keyword glued to a letter or digit is the tail of another word; after a full stop it is a member
        // access, which counts only with a quoted value.
        if (auto previous = CharacterScan::before(text, keywordStart)) {
            if (CharacterScan::isLetter(*previous) || CharacterScan::isNumber(*previous)) return;
            if (*previous == U'.' && !isQuoted) return;
        }
        std::string_view keyword = match.text(subject, 1);
        if (!isSecretValue(text, value, keyword, isQuoted)) return;
        if (!passesKeywordRule(keyword, text.substr(value.lower, value.size()), isQuoted)) return;
        found.push_back({SensitiveKind::password, value, eightBullets});
    });
}

void urlPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex authority(R"(:\/\/[^\/\s:@]+:([^\/\s@]+)@)");
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(authority, subject); auto match = scan.next();) {
        if (isPlaceholder(match->text(subject, 1), "password")) continue;
        ByteRange password = *match->group(1);
        found.push_back(
            {SensitiveKind::password, {window.lower + password.lower, window.lower + password.upper}, eightBullets});
    }
}

}  // namespace

const AssignmentPattern& passwordAssignments() {
    // LONG S matches "s" caselessly: it may end "pass" (its last byte is 0xBF).
    static const AssignmentPattern pattern({.pattern = "(password|passwd|passphrase|passcode|pwd|pass|pin)",
                                            .leads = "pa pw pi",
                                            .finalBytes = "dDeEsSnN\xBF",
                                            .longest = 3 * 10},
                                           AssignmentPattern::Blanks::spaceOrTab,
                                           R"re([ \t]*[:=][ \t]*(?:"([^"\n]*)"|'([^'\n]*)'|([^\s&"']+)))re");
    return pattern;
}

std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window) {
    std::vector<SensitiveMatch> found;
    keywordPasswords(text, window, found);
    urlPasswords(text, window, found);
    return found;
}

}  // namespace vanto::SensitiveDataDetector
