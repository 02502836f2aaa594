#include "core/sensitive/SensitiveDataDetector.h"

#include "core/sensitive/CardFinder.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/EmailFinder.h"
#include "core/sensitive/KnownKeyPrefixes.h"
#include "core/sensitive/PasswordFinder.h"
#include "core/sensitive/RecoveryPhrase.h"
#include "core/sensitive/TokenFinder.h"
#include "core/sensitive/TriggerScan.h"
#include "core/support/Localization.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace vanto::SensitiveDataDetector {

namespace {

// One window per keyword occurrence: the occurrence's line plus the next line that holds more than white space.
// Further occurrences on the same line make the same window, so the search for a word skips to the next line
// after each hit: a line full of at-signs costs one window, not one per sign.
std::vector<ByteRange> windowsAround(std::string_view lowered, std::string_view text,
                                     const std::vector<std::string_view>& words) {
    const std::size_t n = text.size();
    std::vector<ByteRange> windows;
    for (std::string_view word : words) {
        for (std::size_t from = 0; from < n;) {
            const void* hit = memmem(lowered.data() + from, n - from, word.data(), word.size());
            if (!hit) break;
            const LineWindow line =
                lineWindow(text, static_cast<std::size_t>(static_cast<const char*>(hit) - lowered.data()));
            windows.push_back(line.window);
            from = line.lineEnd + 1;
        }
    }
    return stringRanges(std::move(windows), text);
}

// The windows and known keys of one detection. Prefiltered, one pass finds every keyword and known key, on first
// use; unfiltered, every window is the whole text.
class Windows {
public:
    Windows(std::string_view text, bool prefiltered) : m_text(text), m_prefiltered(prefiltered) {}

    std::vector<ByteRange> around(KeywordGroup group) {
        if (!m_prefiltered) return {ByteRange{0, m_text.size()}};
        return found().windowsOf(group);
    }
    std::vector<SensitiveMatch> knownKeys() {
        if (!m_prefiltered) return KnownKeyPrefixes::matches(m_text);
        return found().knownKeys;
    }

private:
    const Triggers& found() {
        if (!m_triggers) m_triggers = triggers(m_text);
        return *m_triggers;
    }

    std::string_view m_text;
    bool m_prefiltered;
    std::optional<Triggers> m_triggers;
};

template <typename Finder>
void collect(const std::vector<ByteRange>& windows, Finder finder, std::vector<SensitiveMatch>& into) {
    for (ByteRange window : windows) {
        std::vector<SensitiveMatch> found = finder(window);
        into.insert(into.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
}

std::vector<SensitiveMatch> candidates(SensitiveKind kind, std::string_view text, bool prefiltered, Windows& windows) {
    std::vector<SensitiveMatch> found;
    switch (kind) {
        case SensitiveKind::card: {
            found = cards(text, prefiltered ? cardRegions(text) : std::vector<ByteRange>{{0, text.size()}});
            break;
        }
        case SensitiveKind::password:
            collect(
                windows.around(KeywordGroup::password), [&](ByteRange window) { return passwords(text, window); },
                found);
            break;
        case SensitiveKind::recoveryPhrase:
            for (const RecoveryPhrase::Found& phrase : RecoveryPhrase::find(text, prefiltered))
                found.push_back(
                    {SensitiveKind::recoveryPhrase, phrase.range,
                     Localization::format("\u2022\u2022\u2022\u2022 (%lld words)", {}, {phrase.wordCount})});
            break;
        case SensitiveKind::apiKey: {
            found = windows.knownKeys();
            if (!windows.around(KeywordGroup::privateKey).empty()) {
                std::vector<SensitiveMatch> blocks = privateKeys(text);
                found.insert(found.end(), blocks.begin(), blocks.end());
            }
            collect(
                windows.around(KeywordGroup::key), [&](ByteRange window) { return apiKeys(text, window); }, found);
            break;
        }
        case SensitiveKind::jwt:
            found = jwts(text);
            break;
        case SensitiveKind::email:
            collect(
                windows.around(KeywordGroup::email), [&](ByteRange window) { return emails(text, window); }, found);
            break;
    }
    return found;
}

// Accepted matches by start; they never overlap, so their ends grow with their starts.
class Accepted {
public:
    bool overlapsAny(ByteRange range) const {
        if (range.isEmpty()) return false;
        auto next = m_byStart.lower_bound(range.upper);
        if (next == m_byStart.begin()) return false;
        --next;
        return next->second > range.lower;
    }
    void add(ByteRange range) {
        if (!range.isEmpty()) m_byStart.emplace(range.lower, range.upper);
    }

private:
    std::map<std::size_t, std::size_t> m_byStart;
};

// Whether the match spans exactly the text without the white space around it.
bool coversTrimmedText(const SensitiveMatch& match, std::string_view text, std::string_view trimmed) {
    const ByteRange range = match.range;
    return range.lower <= range.upper && range.upper <= text.size() &&
           text.substr(range.lower, range.size()) == trimmed;
}

}  // namespace

std::vector<SensitiveMatch> matches(std::string_view text, const std::set<SensitiveKind>& kinds, bool prefiltered) {
    std::vector<SensitiveMatch> accepted;
    if (text.empty() || kinds.empty() || !Utf8::isValid(text)) return accepted;
    Windows windows(text, prefiltered);
    Accepted taken;
    for (SensitiveKind kind : priority) {
        if (!kinds.contains(kind)) continue;
        for (SensitiveMatch& candidate : candidates(kind, text, prefiltered, windows)) {
            // Finders work on code points; a finding never splits a character (a digit with a combining mark).
            candidate.range = {CharacterScan::boundaryAtOrBefore(text, candidate.range.lower),
                               CharacterScan::boundaryAtOrAfter(text, candidate.range.upper)};
            if (taken.overlapsAny(candidate.range)) continue;
            taken.add(candidate.range);
            accepted.push_back(std::move(candidate));
        }
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const SensitiveMatch& a, const SensitiveMatch& b) { return a.range.lower < b.range.lower; });
    return accepted;
}

std::vector<SensitiveMatch> matches(std::string_view text) {
    static const std::set<SensitiveKind> all(SensitiveKinds::allCases.begin(), SensitiveKinds::allCases.end());
    return matches(text, all, true);
}

std::vector<SensitiveMatch> matches(std::string_view text, const std::set<SensitiveKind>& kinds) {
    return matches(text, kinds, true);
}

std::string label(std::string_view text, const std::vector<SensitiveMatch>& matches) {
    const std::string_view trimmed = Text::trimmed(text);
    if (matches.size() == 1 && coversTrimmedText(matches.front(), text, trimmed)) {
        const SensitiveMatch& match = matches.front();
        switch (match.kind) {
            case SensitiveKind::card: {
                auto brand = cardBrand(digits(trimmed));
                return (brand ? *brand : Localization::text("Card")) + " " + match.masked;
            }
            case SensitiveKind::recoveryPhrase: {
                auto phrases = RecoveryPhrase::find(trimmed, true);
                long long count = phrases.empty() ? 12 : phrases.front().wordCount;
                return Localization::format("Recovery phrase (%lld words)", {}, {count});
            }
            case SensitiveKind::apiKey:
                if (match.masked == privateKeyMask()) return privateKeyMask();
                if (trimmed.find_first_of(":=") == std::string_view::npos)
                    return Localization::text("API key \u2022\u2022\u2022\u2022");
                break;
            case SensitiveKind::password:
            case SensitiveKind::jwt:
            case SensitiveKind::email:
                break;
        }
    }
    return redacted(text, matches);
}

std::string redacted(std::string_view text, const std::vector<SensitiveMatch>& matches) {
    std::vector<const SensitiveMatch*> sorted;
    sorted.reserve(matches.size());
    for (const SensitiveMatch& match : matches) sorted.push_back(&match);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SensitiveMatch* a, const SensitiveMatch* b) { return a->range.lower < b->range.lower; });
    std::string out;
    out.reserve(text.size());
    std::size_t cursor = 0;
    for (const SensitiveMatch* match : sorted) {
        if (match->range.lower < cursor || match->range.upper > text.size() || match->range.upper < match->range.lower)
            continue;
        out.append(text.substr(cursor, match->range.lower - cursor));
        out.append(match->masked);
        cursor = match->range.upper;
    }
    out.append(text.substr(cursor));
    return out;
}

std::vector<ByteRange> regions(std::string_view text, const std::vector<std::string_view>& words) {
    return windowsAround(Text::asciiLowercased(text), text, words);
}

std::string digits(std::string_view text) {
    std::string out;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char c = text[offset];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c >= '0' && c <= '9') out.push_back(c);
            ++offset;
            continue;
        }
        std::size_t start = offset;
        if (CharacterScan::isNumber(Utf8::next(text, offset))) out.append(text.substr(start, offset - start));
    }
    return out;
}

std::vector<ByteRange> stringRanges(std::vector<ByteRange> ranges, std::string_view text) {
    std::stable_sort(ranges.begin(), ranges.end(), [](ByteRange a, ByteRange b) { return a.lower < b.lower; });
    std::vector<ByteRange> merged;
    for (ByteRange range : ranges) {
        range.upper = std::min(range.upper, text.size());
        range.lower = std::min(range.lower, range.upper);
        if (!merged.empty() && range.lower <= merged.back().upper)
            merged.back().upper = std::max(merged.back().upper, range.upper);
        else
            merged.push_back(range);
    }
    return merged;
}

std::string privateKeyMask() {
    return Localization::text("Private key \u2022\u2022\u2022\u2022");
}

}  // namespace vanto::SensitiveDataDetector
