#include "core/sensitive/RecoveryPhrase.h"

#include "core/sensitive/BIP39Words.h"
#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/text/Utf8.h"

#include <openssl/evp.h>

#include <algorithm>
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

// Phrases inside one group of consecutive list words: the longest valid length wins at each start.
void findInGroup(const std::vector<Word>& group, std::vector<Found>& found) {
    std::vector<std::uint16_t> positions;
    positions.reserve(group.size());
    for (const Word& word : group) positions.push_back(word.position);
    std::size_t j = 0;
    while (group.size() - j >= 12) {
        int accepted = 0;
        for (int length : lengths) {
            if (static_cast<std::size_t>(length) > group.size() - j) continue;
            if (isValid(std::span(positions).subspan(j, static_cast<std::size_t>(length)))) {
                accepted = length;
                break;
            }
        }
        if (accepted == 0) {
            ++j;
            continue;
        }
        found.push_back(
            {{group[j].range.lower, group[j + static_cast<std::size_t>(accepted) - 1].range.upper}, accepted});
        j += static_cast<std::size_t>(accepted);
    }
}

bool isOtherAscii(unsigned char c) {
    return c < 0x80 && !isAsciiLetter(c) && !isAsciiDigit(c) && c != ',' && c != ' ' && !(c >= '\t' && c <= '\r');
}

void findWithin(std::string_view text, ByteRange region, std::vector<Found>& found) {
    std::string_view subject = text.substr(region.lower, region.size());
    std::vector<Word> group;
    std::string lowered;
    auto closeGroup = [&] {
        if (group.size() >= 12) findInGroup(group, found);
        group.clear();
    };
    for (ByteRange range : tokens(subject)) {
        std::string_view token = subject.substr(range.lower, range.size());
        std::size_t first = 0;
        char32_t lead = Utf8::next(token, first);
        if (CharacterScan::isNumber(lead)) continue;
        if (isAsciiLetter(static_cast<unsigned char>(token[0])) && token.size() <= 8) {
            lowered.assign(token);
            for (char& c : lowered) c = static_cast<char>(c | 0x20);
            auto hit = index().find(lowered);
            if (hit != index().end()) {
                group.push_back({hit->second, {region.lower + range.lower, region.lower + range.upper}});
                continue;
            }
        }
        closeGroup();
    }
    closeGroup();
}

// SHA-256 of one short message. The checks of a long run of list words take thousands of digests, so the
// context is made once per thread rather than set up afresh for each.
bool sha256(const unsigned char* bytes, std::size_t size, unsigned char* digest) {
    static EVP_MD* const sha = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct Context {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ~Context() { EVP_MD_CTX_free(context); }
    };
    thread_local Context context;
    unsigned int length = 0;
    return EVP_DigestInit_ex2(context.context, sha, nullptr) == 1 &&
           EVP_DigestUpdate(context.context, bytes, size) == 1 && EVP_DigestFinal_ex(context.context, digest, &length) == 1;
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

std::vector<ByteRange> tokens(std::string_view subject) {
    static const Regex token(tokenPattern, Regex::anchored);
    std::vector<ByteRange> found;
    const std::size_t n = subject.size();
    auto byte = [&subject](std::size_t at) { return static_cast<unsigned char>(subject[at]); };
    // ASCII is read by hand; where a token meets other characters (a digit, a space or a mark of another
    // script), the pattern decides.
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = byte(i);
        std::size_t end = i + 1;
        if (isAsciiLetter(c)) {
            end = ByteScan::letterRunEnd(subject, i);
        } else if (c == ' ' || c == ',' || (c >= '\t' && c <= '\r')) {
            ++i;
            continue;
        } else if (isAsciiDigit(c)) {
            while (end < n && isAsciiDigit(byte(end))) ++end;
            if (end < n && (byte(end) == '.' || byte(end) == ')')) ++end;
            else if (end < n && byte(end) >= 0x80) end = 0;
        } else if (c < 0x80) {
            while (end < n && isOtherAscii(byte(end))) ++end;
            if (end < n && byte(end) >= 0x80) end = 0;
        } else {
            end = 0;
        }
        if (end == 0) {
            auto match = token.find(subject, i);
            if (!match) {
                Utf8::next(subject, i);  // white space
                continue;
            }
            end = match->range().upper;
        }
        found.push_back({i, end});
        i = end;
    }
    return found;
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    if (!sha256(bits, entropyBytes, digest)) return false;
    unsigned checksum = bits[entropyBytes] >> (8 - checksumBits);
    unsigned expected = digest[0] >> (8 - checksumBits);
    return checksum == expected;
}

}  // namespace vanto::RecoveryPhrase
