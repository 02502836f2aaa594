#include "core/sensitive/RecoveryPhrase.h"

#include "core/sensitive/BIP39Words.h"
#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/text/Utf8.h"

// The one-shot digest functions are deprecated in OpenSSL 3 in favour of EVP, but still part of it.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace vanto::RecoveryPhrase {

namespace {

const std::unordered_map<std::string_view, std::uint16_t>& index() {
    static const auto words = [] {
        std::unordered_map<std::string_view, std::uint16_t> map;
        const auto& all = BIP39Words::all();
        for (std::size_t i = 0; i < all.size(); ++i) map.emplace(all[i], static_cast<std::uint16_t>(i));
        return map;
    }();
    return words;
}

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

struct Word {
    std::uint16_t position;
    ByteRange range;
};

// A run of consecutive list words, searched for phrases as it grows: at each start the longest valid length
// wins. A start is settled as soon as the longest phrase from it fits, so a long run keeps only its last words.
class Group {
public:
    explicit Group(std::vector<Found>& found) : m_found(found) {}

    void add(std::uint16_t position, ByteRange range) {
        m_positions.push_back(position);
        m_ranges.push_back(range);
        settle(static_cast<std::size_t>(lengths.front()));
    }

    void close() {
        settle(static_cast<std::size_t>(lengths.back()));
        m_positions.clear();
        m_ranges.clear();
        m_next = m_failing = 0;
    }

private:
    // Settles the starts from which at least `words` words follow.
    void settle(std::size_t words) {
        while (m_positions.size() - m_next >= words) {
            const std::size_t remaining = m_positions.size() - m_next;
            const std::size_t repeated = repeatedWords();
            int accepted = 0;
            for (int length : lengths) {
                const auto count = static_cast<std::size_t>(length);
                if (count > remaining || count <= repeated) continue;
                if (isValid(std::span(m_positions).subspan(m_next, count))) {
                    accepted = length;
                    break;
                }
            }
            if (accepted == 0) {
                ++m_next;
                continue;
            }
            m_found.push_back(
                {{m_ranges[m_next].lower, m_ranges[m_next + static_cast<std::size_t>(accepted) - 1].upper}, accepted});
            m_next += static_cast<std::size_t>(accepted);
            m_failing = m_next;
        }
        if (m_next >= 1024) {
            m_positions.erase(m_positions.begin(), m_positions.begin() + static_cast<std::ptrdiff_t>(m_next));
            m_ranges.erase(m_ranges.begin(), m_ranges.begin() + static_cast<std::ptrdiff_t>(m_next));
            m_next = m_failing = 0;
        }
    }

    // How many words from the next start repeat, word for word, those from a start a few words before it that
    // has failed. Phrases of up to that many words fail here as well, without a digest: a text that says the
    // same few words over and over costs no more than any other.
    std::size_t repeatedWords() const {
        constexpr std::size_t period = 8;
        const std::size_t longest = std::min(m_positions.size() - m_next, static_cast<std::size_t>(lengths.front()));
        std::size_t repeated = 0;
        for (std::size_t back = 1; back <= period && m_next >= m_failing + back && repeated < longest; ++back) {
            std::size_t count = 0;
            while (count < longest && m_positions[m_next + count] == m_positions[m_next + count - back]) ++count;
            repeated = std::max(repeated, count);
        }
        return repeated;
    }

    std::vector<Found>& m_found;
    std::vector<std::uint16_t> m_positions;
    std::vector<ByteRange> m_ranges;
    std::size_t m_next = 0;     // the first start not settled
    std::size_t m_failing = 0;  // every start from here to m_next failed
};

bool isOtherAscii(unsigned char c) {
    return c < 0x80 && !isAsciiLetter(c) && !isAsciiDigit(c) && c != ',' && c != ' ' && !(c >= '\t' && c <= '\r');
}

void findWithin(std::string_view text, ByteRange region, std::vector<Found>& found) {
    std::string_view subject = text.substr(region.lower, region.size());
    Group group(found);
    std::string lowered;
    tokens(subject, [&](ByteRange range) {
        std::string_view token = subject.substr(range.lower, range.size());
        std::size_t first = 0;
        char32_t lead = Utf8::next(token, first);
        if (CharacterScan::isNumber(lead)) return;
        if (isAsciiLetter(static_cast<unsigned char>(token[0])) && token.size() <= 8) {
            lowered.assign(token);
            for (char& c : lowered) c = static_cast<char>(c | 0x20);
            auto hit = index().find(lowered);
            if (hit != index().end()) {
                group.add(hit->second, {region.lower + range.lower, region.lower + range.upper});
                return;
            }
        }
        group.close();
    });
    group.close();
}

// SHA-256 of one short message, through the digest functions rather than the EVP layer: a long run of list words
// takes up to five digests of one block per word, and EVP's set-up for each costs as much as the digest itself.
void sha256(const unsigned char* bytes, std::size_t size, unsigned char* digest) {
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, bytes, size);
    SHA256_Final(digest, &context);
}

}  // namespace

std::vector<Found> find(std::string_view text, bool prefiltered) {
    std::vector<Found> found;
    if (!prefiltered) {
        findWithin(text, {0, text.size()}, found);
        return found;
    }
    for (ByteRange region : candidateRegions(text)) findWithin(text, region, found);
    return found;
}

std::vector<ByteRange> candidateRegions(std::string_view text) {
    std::vector<ByteRange> regions;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    int words = 0;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    auto closeRun = [&] {
        if (words >= 12) regions.push_back({runStart, runEnd});
        words = 0;
    };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = bytes[i];
        if (isAsciiLetter(c)) {
            // A run of 3 to 8 letters is a word of the current run; any other closes it. Written as arithmetic so
            // that no branch depends on word lengths, which no predictor could learn.
            const std::size_t end = ByteScan::letterRunEnd(text, i);
            const std::size_t isWord = end - i - 3 <= 5;
            if (words >= 12 && !isWord) regions.push_back({runStart, runEnd});
            const std::size_t startsRun = isWord & static_cast<std::size_t>(words == 0);
            runStart += (i - runStart) * startsRun;
            runEnd += (end - runEnd) * isWord;
            words = (words + 1) * static_cast<int>(isWord);
            i = end;
        } else if (isAsciiDigit(c)) {
            while (i < n && isAsciiDigit(bytes[i])) ++i;
            if (i < n && (bytes[i] == ')' || bytes[i] == '.')) ++i;
        } else if (c == ' ' || c == ',' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (c == 0xC2 && i + 1 < n && bytes[i + 1] == 0xA0) {  // no-break space
            i += 2;
        } else {
            closeRun();
            ++i;
        }
    }
    closeRun();
    return SensitiveDataDetector::stringRanges(std::move(regions), text);
}

void tokens(std::string_view subject, const std::function<void(ByteRange)>& visit) {
    static const Regex token(tokenPattern, Regex::anchored);
    const std::size_t n = subject.size();
    auto byte = [&subject](std::size_t at) { return static_cast<unsigned char>(subject[at]); };
    // ASCII is read by hand; where a token meets other characters (a digit, a space or a mark of another
    // script), the pattern decides.
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = byte(i);
        if (c == ' ' || c == ',' || (c >= '\t' && c <= '\r')) {
            ++i;
            continue;
        }
        std::optional<std::size_t> end;  // none: the pattern decides
        if (isAsciiLetter(c)) {
            end = ByteScan::letterRunEnd(subject, i);
        } else if (c < 0x80) {
            const bool isNumber = isAsciiDigit(c);
            std::size_t runEnd = i + 1;
            while (runEnd < n && (isNumber ? isAsciiDigit(byte(runEnd)) : isOtherAscii(byte(runEnd)))) ++runEnd;
            if (runEnd == n || byte(runEnd) < 0x80)
                end = runEnd + (isNumber && runEnd < n && (byte(runEnd) == '.' || byte(runEnd) == ')') ? 1 : 0);
        }
        if (!end) {
            auto match = token.find(subject, i);
            if (!match) {
                Utf8::next(subject, i);  // white space
                continue;
            }
            end = match->range().upper;
        }
        visit({i, *end});
        i = *end;
    }
}

bool isValid(std::span<const std::uint16_t> positions) {
    const std::size_t count = positions.size();
    if (std::find(lengths.begin(), lengths.end(), static_cast<int>(count)) == lengths.end()) return false;
    // count × 11 bits: the entropy (count × 32 / 3 bits) followed by the checksum (count / 3 bits).
    unsigned char bits[33] = {};
    std::size_t filled = 0;
    std::uint64_t pending = 0;
    int pendingBits = 0;
    for (std::uint16_t position : positions) {
        pending = (pending << 11) | (position & 0x7FFu);
        for (pendingBits += 11; pendingBits >= 8;) {
            pendingBits -= 8;
            bits[filled++] = static_cast<unsigned char>(pending >> pendingBits);
        }
    }
    if (pendingBits > 0) bits[filled] = static_cast<unsigned char>(pending << (8 - pendingBits));
    const std::size_t checksumBits = count / 3;
    const std::size_t entropyBytes = (count * 11 - checksumBits) / 8;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    sha256(bits, entropyBytes, digest);
    unsigned checksum = bits[entropyBytes] >> (8 - checksumBits);
    unsigned expected = digest[0] >> (8 - checksumBits);
    return checksum == expected;
}

}  // namespace vanto::RecoveryPhrase
