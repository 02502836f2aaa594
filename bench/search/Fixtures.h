/*
 * Builds whole clipboard histories in memory, each generator drawing from Random generators with
 * fixed seeds. The helpers form a chain: a word pool feeds sentence, sentence and sprinkle feed
 * textOfSize, and item wraps the finished content with an id, key, date, app and title. The
 * generators at the end append items by rising n, which is also falling age order. A Random is
 * handed down by reference, so each draw shifts those after it: adding, removing or reordering one
 * changes the rest of that fixture.
 */
#pragma once

// Deterministic histories for the search and layout benchmarks. Every fixture sprinkles the same few phrases
// ("invoice", "quarterly report", "management", "please review the quarterly report") over its items, so that one
// set of queries has hits, misses and typos in each.

#include "core/model/ClipItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::bench {

// splitmix64: small, fast and the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // The sum wraps modulo 2^64, which is well defined for unsigned numbers, and the shifts and
    // multiplications then scramble a copy, so the state itself only ever advances by the
    // constant.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must not be zero, since the remainder would then be undefined.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // True for the lowest percent values of 100: chance(8) holds for draws 0 to 7. It uses up one
    // number whatever the outcome.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    // The whole state of the generator. A copied Random would repeat the numbers of the one it was
    // copied from, which is why the helpers take it by reference.
    std::uint64_t m_state;
};

struct Fixture {
    std::string name;
    // Newest first, as the history holds them.
    std::vector<ClipItem> items;
};

namespace detail {

// Writes n into the first eight bytes, lowest byte first, so different n give different ids: 258
// puts 2 in byte 0 and 1 in byte 1.
inline Uuid idFor(std::uint64_t n) {
    Uuid id;
    for (int i = 0; i < 8; ++i) id.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    id.bytes[15] = 0x5A;
    return id;
}

// Made-up words from syllables without q, x or z, so that "xylophone" never occurs.
inline const std::vector<std::string>& latinWords() {
    static const std::vector<std::string> words = [] {
        const char* syllables[] = {"ka", "lo", "mer", "tin", "sa", "ve", "ro",  "dul", "pan", "ghi", "bo", "net",
                                   "fa", "ri", "cor", "sim", "te", "wa", "len", "dos", "mi",  "tra", "hu", "bel"};
        // A generator of its own keeps the pool the same whichever fixture asks for it first, and
        // leaves the caller's sequence untouched.
        Random random(7);
        std::vector<std::string> out;
        for (int i = 0; i < 3000; ++i) {
            std::string word;
            // One to four syllables. With only 24 syllables, the one-syllable words repeat many
            // times in the pool, so some words are far more frequent than others.
            std::size_t count = 1 + random.below(4);
            for (std::size_t s = 0; s < count; ++s) word += syllables[random.below(std::size(syllables))];
            out.push_back(word);
        }
        for (const char* common : {"the", "and", "for", "with", "from", "this", "that", "meeting", "budget", "notes",
                                   "update", "draft", "team", "project", "review", "please", "thanks"})
            out.push_back(common);
        return out;
    }();
    return words;
}

// Words of several bytes per character, joined emoji and, in the last entry, accents written as
// separate combining marks. Because of them a text can't be cut at just any byte; textOfSize takes
// care of that.
inline const std::vector<std::string>& otherScriptWords() {
    static const std::vector<std::string> words = {"café",
                                                   "naïve",
                                                   "Überweisung",
                                                   "Straße",
                                                   "élève",
                                                   "façade",
                                                   "señor",
                                                   "mañana",
                                                   "Ærø",
                                                   "smörgåsbord",
                                                   "Αθήνα",
                                                   "λόγος",
                                                   "Москва",
                                                   "привет",
                                                   "документ",
                                                   "東京",
                                                   "日本語の文章",
                                                   "検索",
                                                   "北京欢迎你",
                                                   "서울",
                                                   "안녕하세요",
                                                   "עברית",
                                                   "العربية",
                                                   "हिन्दी",
                                                   "ｶﾀｶﾅ",
                                                   "ＡＢＣ",
                                                   "“quoted”",
                                                   "it’s",
                                                   "👍🏽",
                                                   "🇩🇪",
                                                   "👨‍👩‍👧",
                                                   "e\u0301te\u0301"};
    return words;
}

// Joins words from the pool, which must not be empty, with about 8 in 100 of the gaps being line
// breaks. Zero words give an empty string.
inline std::string sentence(Random& random, std::size_t words, const std::vector<std::string>& pool) {
    std::string out;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) out += random.chance(8) ? "\n" : " ";
        out += pool[random.below(pool.size())];
    }
    return out;
}

// One of the phrases the queries look for, now and then.
inline std::string sprinkle(Random& random) {
    // Four values of 40 give a phrase, so one call in ten does. The blanks around each phrase keep
    // it from merging with its neighbours.
    switch (random.below(40)) {
        case 0:
            return " invoice ";
        case 1:
            return " Quarterly Report ";
        case 2:
            return " management ";
        case 3:
            return " please review the quarterly report ";
        default:
            return " ";
    }
}

inline std::string textOfSize(Random& random, std::size_t bytes, const std::vector<std::string>& pool) {
    std::string out;
    out.reserve(bytes + 64);
    while (out.size() < bytes) out += sentence(random, 12, pool) + sprinkle(random);
    // The loop overshoots, so the text is cut to size, perhaps inside a character. The
    // continuation bytes at the end go first, then their lead byte: 東 cut after E6 9D loses both.
    // A final character of several bytes goes even when it is whole, so the result can be a few
    // bytes short of the size asked for; plain ASCII keeps it exactly.
    out.resize(bytes);
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();  // whole chars
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    return out;
}

inline ClipItem item(std::uint64_t n, ClipContent content, Random& random) {
    static const char* apps[] = {"Safari", "Mail", "Terminal", "Code", "Slack", "Notes", "Firefox", "Files"};
    // Each item is a minute older than the one before: n = 3 is dated 180 seconds before n = 0.
    // The key holds n as well, so items with equal content still have different keys.
    ClipItem result{.id = idFor(n),
                    .content = std::move(content),
                    .contentKey = "bench:" + std::to_string(n),
                    .copiedAt = Date{700'000'000.0 - static_cast<double>(n) * 60}};
    if (!random.chance(10)) result.sourceAppName = apps[random.below(std::size(apps))];
    if (random.chance(5)) result.customTitle = "Title " + latinWords()[random.below(latinWords().size())];
    return result;
}

inline ClipItem mixedItem(std::uint64_t n, Random& random, const std::vector<std::string>& pool) {
    // One draw picks the kind by ranges: 60% text, 10% code, 10% links, 5% colours and the
    // remaining 15% documents.
    std::size_t pick = random.below(100);
    if (pick < 60) {
        std::string text = sentence(random, 3 + random.below(28), pool) + sprinkle(random);
        return item(n, ClipContent::text({.plain = std::move(text)}), random);
    }
    if (pick < 70) {
        std::string code = "let " + pool[random.below(pool.size())] + " = fetch(\"/api/" +
                           pool[random.below(pool.size())] + "\");\nif (!ok) return null;" + sprinkle(random);
        return item(n, ClipContent::code({.plain = std::move(code)}), random);
    }
    if (pick < 80) {
        return item(
            n, ClipContent::link("https://example.com/" + pool[random.below(pool.size())] + "?id=" + std::to_string(n)),
            random);
    }
    if (pick < 85) {
        ColorValue color =
            ColorValue::fromRGB8(static_cast<int>(random.below(256)), static_cast<int>(random.below(256)),
                                 static_cast<int>(random.below(256)));
        return item(n, ClipContent::color(color), random);
    }
    std::string name = pool[random.below(pool.size())] + ".pdf";
    return item(
        n,
        ClipContent::media(
            {.name = name, .art = MediaInfo::Art::document, .fileURL = URL::fileURL("/home/user/Documents/" + name)}),
        random);
}

}  // namespace detail

// (a) Short items of every kind.
inline Fixture shortMixed(std::size_t count = 2000) {
    Random random(1);
    Fixture fixture{"short", {}};
    for (std::size_t n = 0; n < count; ++n) fixture.items.push_back(detail::mixedItem(n, random, detail::latinWords()));
    return fixture;
}

// (b) As (a), with twenty texts of 100 KB and two of 10 MB among them.
inline Fixture largeTexts(std::size_t count = 2000) {
    // Seeds only the big texts. shortMixed starts its own generator, so the items not replaced
    // below equal those of the short fixture.
    Random random(2);
    Fixture fixture = shortMixed(count);
    fixture.name = "large";
    // Replaces items 5, 95, 185 and so on up to 1895, the two largest first. A smaller count ends
    // the loop early: with 100 items only 5 and 95 are replaced, both by 10 MB.
    for (std::size_t i = 0; i < 22 && i * 90 + 5 < count; ++i) {
        std::size_t size = i < 2 ? 10'000'000 : 100'000;
        std::string text = detail::textOfSize(random, size, detail::latinWords());
        ClipItem& target = fixture.items[i * 90 + 5];
        // Only the content changes; id, key, date, app and title stay those of the short item.
        target.content = ClipContent::text({.plain = std::move(text)});
    }
    return fixture;
}

// (c) Texts mostly in other scripts: accents, Greek, Cyrillic, CJK, Hangul, emoji, full-width forms, curly quotes.
inline Fixture nonASCII(std::size_t count = 2000) {
    Random random(3);
    // A copy, because the shared list is constant and Latin words are added to it here: numbers 0,
    // 50 and so on to 1950, all from the made-up ones.
    std::vector<std::string> pool = detail::otherScriptWords();
    for (std::size_t i = 0; i < 40; ++i) pool.push_back(detail::latinWords()[i * 50]);
    Fixture fixture{"nonascii", {}};
    for (std::size_t n = 0; n < count; ++n) {
        // Items 7, 107, 207 and so on get a text of about 20,000 bytes, twenty of them in 2,000;
        // the others have 3 to 42 words.
        std::string text = n % 100 == 7
                               ? detail::textOfSize(random, 20'000, pool)
                               : detail::sentence(random, 3 + random.below(40), pool) + detail::sprinkle(random);
        fixture.items.push_back(detail::item(n, ClipContent::text({.plain = std::move(text)}), random));
    }
    return fixture;
}

// (d) Screenshots with recognised text of a few hundred bytes to a few kilobytes.
inline Fixture imagesWithText(std::size_t count = 2000) {
    Random random(4);
    Fixture fixture{"images", {}};
    for (std::size_t n = 0; n < count; ++n) {
        std::string name = "Screenshot " + std::to_string(1000 + n) + ".png";
        ClipItem image = detail::item(n, ClipContent::media({.name = name, .art = MediaInfo::Art::window}), random);
        // 200 to 2,999 bytes. The phrases sprinkled in here are in the recognised text, not in the
        // content.
        image.liveText = detail::textOfSize(random, 200 + random.below(2800), detail::latinWords());
        fixture.items.push_back(std::move(image));
    }
    return fixture;
}

}  // namespace vanto::bench
