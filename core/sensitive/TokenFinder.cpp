#include "core/sensitive/TokenFinder.h"

#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SecretValue.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vanto::SensitiveDataDetector {

namespace {

const char* const eightBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from) {
    if (from >= text.size()) return std::string_view::npos;
    const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

ByteRange shifted(ByteRange range, std::size_t by) {
    return {range.lower + by, range.upper + by};
}

bool isNameLead(char c) {
    switch (c | 0x20) {
        case 'a':
        case 'c':
        case 's':
        case 'p':
        case 't':
            return true;
        default:
            return false;
    }
}

// Adds the places where a key name ending at `end` could start: names are 5 to 13 bytes of ASCII and end in
// "key", "ret", "ken", "ial" or "als" (any case).
void addNameStarts(std::string_view subject, std::size_t end, std::vector<std::size_t>& starts) {
    if (end < 5) return;
    const char tail[3] = {static_cast<char>(subject[end - 3] | 0x20), static_cast<char>(subject[end - 2] | 0x20),
                          static_cast<char>(subject[end - 1] | 0x20)};
    const std::string_view ending(tail, 3);
    if (ending != "key" && ending != "ret" && ending != "ken" && ending != "ial" && ending != "als") return;
    for (std::size_t start = end >= 13 ? end - 13 : 0; start + 5 <= end; ++start)
        if (isNameLead(subject[start])) starts.push_back(start);
}

// Where assignments can start. An assignment's name is followed by at most a quote and white space before the
// first ':' or '=' of the assignment, so every start lies just before such a mark. Trying the pattern only there
// finds what a search of the whole window finds, without trying it at every letter of the window.
std::vector<std::size_t> assignmentStarts(std::string_view subject) {
    std::vector<std::size_t> starts;
    for (std::size_t mark = ByteScan::nextEither(subject, 0, ':', '='); mark < subject.size();
         mark = ByteScan::nextEither(subject, mark + 1, ':', '=')) {
        std::size_t end = mark;
        for (;;) {
            addNameStarts(subject, end, starts);
            if (end > 0 && (subject[end - 1] == '"' || subject[end - 1] == '\''))
                addNameStarts(subject, end - 1, starts);
            std::size_t previous = end;
            if (end == 0 || !Text::isWhitespace(Utf8::previous(subject, previous))) break;
            end = previous;
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

std::vector<Regex::Match> assignmentMatches(std::string_view subject) {
    static const std::string pattern =
        R"((?i)(api[_-]?key|access[_-]?key|client[_-]?secret|secret(?:[_-]?key)?|private[_-]?key|signing[_-]?key|)"
        R"(credentials?|token)["']?(?:\s*:\s*[A-Za-z_]\w*(?:\[[^\]\n]*\])?)?\s*[:=]\s*(["']?))"
        R"(([A-Za-z0-9_\-.~+\/]{12,}))";
    static const Regex anywhere(pattern);
    static const Regex here(pattern, Regex::anchored);
    // Caseless matching also takes KELVIN SIGN for "k" and LONG S for "s", which the byte test of names does not:
    // a window holding either is searched whole.
    std::vector<Regex::Match> all;
    if (subject.find("\u212A") != std::string_view::npos || subject.find("\u017F") != std::string_view::npos) {
        for (Regex::Scan scan(anywhere, subject); auto match = scan.next();) all.push_back(*match);
        return all;
    }
    std::size_t from = 0;
    for (std::size_t start : assignmentStarts(subject)) {
        if (start < from) continue;
        if (auto match = here.find(subject, start)) {
            all.push_back(*match);
            from = match->range().upper;
        }
    }
    return all;
}

void assignments(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex typeName(R"([A-Z][a-z]+(?:[A-Z][a-z0-9]*)*)", Regex::whole);
    static const Regex constantName(R"([A-Za-z]+(?:_[A-Za-z]+)+)", Regex::whole);
    std::string_view subject = text.substr(window.lower, window.size());
    for (const Regex::Match& match : assignmentMatches(subject)) {
        const bool isQuoted = !match.text(subject, 2).empty();
        const ByteRange value = shifted(*match.group(3), window.lower);
        std::string_view valueText = match.text(subject, 3);
        if (!isSecretValue(text, value, match.text(subject, 1), isQuoted)) continue;
        if (!isQuoted && typeName.matches(valueText)) continue;
        if (constantName.matches(valueText)) continue;
        found.push_back({SensitiveKind::apiKey, value, eightBullets});
    }
}

void bearerTokens(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex bearer(R"((?i)\bbearer\s+([A-Za-z0-9_\-.~+\/]{20,}=*))");
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(bearer, subject); auto match = scan.next();) {
        const ByteRange token = shifted(*match->group(1), window.lower);
        if (!isSecretValue(text, token, "bearer", false)) continue;
        found.push_back({SensitiveKind::apiKey, token, eightBullets});
    }
}

bool isHostLabelByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

void teamsWebhooks(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex webhook(R"([A-Za-z0-9-]+\.webhook\.office\.com\/webhookb2\/[A-Za-z0-9@\/-]{40,})",
                               Regex::anchored);
    static const std::string marker = "." + std::string(teamsWebhookHost) + "/webhookb2/";
    std::string_view subject = text.substr(window.lower, window.size());
    // An address starts where the host label in front of the fixed part starts; trying the pattern only there
    // keeps long runs of letters from being searched again from each of their characters.
    std::size_t from = 0;
    for (std::size_t at = findFrom(subject, marker, 0); at != std::string_view::npos;
         at = findFrom(subject, marker, std::max(at + 1, from))) {
        std::size_t start = at;
        while (start > from && isHostLabelByte(subject[start - 1])) --start;
        auto match = start < at ? webhook.find(subject, start) : std::nullopt;
        if (!match) continue;
        from = match->range().upper;
        found.push_back({SensitiveKind::apiKey, shifted(match->range(), window.lower),
                         std::string(teamsWebhookHost) + "/" + eightBullets});
    }
}

bool isSegmentByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool continuesToken(std::optional<char32_t> c) {
    return c && (CharacterScan::isLetter(*c) || CharacterScan::isNumber(*c) || *c == U'_' || *c == U'-' || *c == U'.');
}

// What follows a token: a full stop counts as more token only when another segment follows it, so that a token
// at the end of a sentence is still found.
bool continuesTokenAfter(std::string_view text, std::size_t end) {
    if (end < text.size() && text[end] == '.') return end + 1 < text.size() && isSegmentByte(text[end + 1]);
    return continuesToken(CharacterScan::after(text, end));
}

}  // namespace

std::vector<SensitiveMatch> privateKeys(std::string_view text) {
    static const Regex block(
        R"(-----BEGIN[A-Z0-9 _-]{0,100}PRIVATE KEY(?: BLOCK)?-----.*?-----END[A-Z0-9 _-]{0,100}PRIVATE KEY(?: BLOCK)?-----)",
        Regex::dotAll | Regex::longScans);
    static const Regex closing(R"(-----END[A-Z0-9 _-]{0,100}PRIVATE KEY(?: BLOCK)?-----)", Regex::anchored);
    // No block ends after the last closing boundary. Searching only up to it keeps each opening boundary without
    // a closing one from scanning the rest of the text again.
    std::vector<std::size_t> ends;
    for (std::size_t at = findFrom(text, "-----END", 0); at != std::string_view::npos;
         at = findFrom(text, "-----END", at + 1))
        ends.push_back(at);
    std::size_t limit = 0;
    for (auto at = ends.rbegin(); at != ends.rend() && limit == 0; ++at)
        if (auto match = closing.find(text, *at)) limit = match->range().upper;
    std::vector<SensitiveMatch> found;
    if (limit == 0) return found;
    for (Regex::Scan scan(block, text.substr(0, limit)); auto match = scan.next();)
        found.push_back({SensitiveKind::apiKey, match->range(), privateKeyMask()});
    return found;
}

std::vector<SensitiveMatch> apiKeys(std::string_view text, ByteRange window) {
    std::vector<SensitiveMatch> found;
    assignments(text, window, found);
    bearerTokens(text, window, found);
    teamsWebhooks(text, window, found);
    return found;
}

std::vector<SensitiveMatch> jwts(std::string_view text) {
    static const Regex token(R"(ey[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,})", Regex::anchored);
    std::vector<SensitiveMatch> found;
    // Every token starts with "ey", and its first segment runs to the end of the run of segment characters. When
    // the pattern fails at one "ey", it fails at every later "ey" of the same run, so the search skips the run.
    std::size_t at = ByteScan::nextPair(text, 0, 'e', 'y');
    while (at < text.size()) {
        std::size_t runEnd = at + 2;
        while (runEnd < text.size() && isSegmentByte(text[runEnd])) ++runEnd;
        auto match = runEnd - at >= 12 ? token.find(text, at) : std::nullopt;
        if (!match) {
            at = ByteScan::nextPair(text, runEnd, 'e', 'y');
            continue;
        }
        ByteRange range = match->range();
        at = ByteScan::nextPair(text, range.upper, 'e', 'y');
        // Part of a longer token, such as a five-segment encrypted one.
        if (continuesToken(CharacterScan::before(text, range.lower)) || continuesTokenAfter(text, range.upper))
            continue;
        found.push_back({SensitiveKind::jwt, range, "JWT \u2022\u2022\u2022\u2022"});
    }
    return found;
}

}  // namespace vanto::SensitiveDataDetector
