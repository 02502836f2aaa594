#include "core/classify/Classifier.h"

#include "core/classify/ScreenshotTools.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/model/ClipItem.h"
#include "core/model/ColorValue.h"
#include "core/model/URL.h"
#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <openssl/evp.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace vanto::Classifier {

namespace {

// Texts longer than this (in UTF-8 bytes) are sampled for the code test.
constexpr std::size_t codeSampleThresholdBytes = 20000;

constexpr std::array<std::string_view, 18> commonTopLevelDomains = {
    "com", "org", "net", "io", "dev", "app", "co", "ai", "edu", "gov", "me", "us", "uk", "de", "fr", "jp", "ca", "au"};

// --- Items --------------------------------------------------------------------------------------------------

ClipItem makeItem(ClipContent content, std::string contentKey, const PasteboardSnapshot& snapshot, Date now) {
    return ClipItem{.content = std::move(content),
                    .contentKey = std::move(contentKey),
                    .copiedAt = now,
                    .sourceAppName = snapshot.sourceAppName,
                    .sourceBundleID = snapshot.sourceBundleID};
}

// The kinds of the matches in order of first appearance, each once.
std::vector<SensitiveKind> uniqueKinds(const std::vector<SensitiveMatch>& matches) {
    std::vector<SensitiveKind> kinds;
    for (const SensitiveMatch& match : matches)
        if (std::find(kinds.begin(), kinds.end(), match.kind) == kinds.end()) kinds.push_back(match.kind);
    return kinds;
}

Classification secretItem(const std::string& text, std::string label, const std::vector<SensitiveMatch>& matches,
                          bool isMarkedPrivate, const PasteboardSnapshot& snapshot, const CapturePolicy& policy,
                          Date now) {
    ClipItem item = makeItem(ClipContent::secret(Secret{.maskedLabel = std::move(label),
                                                        .value = text,
                                                        .kinds = uniqueKinds(matches),
                                                        .isMarkedPrivate = isMarkedPrivate}),
                             "secret:" + digest(text), snapshot, now);
    item.expiresAt = now + std::trunc(policy.sensitiveLifetime.count());
    return Classification::capture(std::move(item));
}

// Whether the detector's label of a concealed copy keeps the whole secret hidden: only one finding that spans
// the whole trimmed text and whose mask shows nothing of the value qualifies. Anything else would show the
// rest of the text (an expiry, a CVV, the end of a password) or the readable part of a mask.
bool detectorLabelHidesValue(std::string_view text, const std::vector<SensitiveMatch>& matches,
                             const std::string& label) {
    if (matches.size() != 1) return false;
    const SensitiveMatch& match = matches.front();
    std::string_view trimmed = Text::trimmed(text);
    std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    if (match.range != ByteRange{start, start + trimmed.size()}) return false;
    switch (match.kind) {
        case SensitiveKind::card:  // the last four digits, which the concealed label shows for any card
        case SensitiveKind::recoveryPhrase:
        case SensitiveKind::password:
        case SensitiveKind::jwt:
            return true;
        case SensitiveKind::apiKey:  // a vendor prefix or a webhook host stays readable in the mask
            return match.masked == SensitiveDataDetector::privateKeyMask() ||
                   label.find(match.masked) == std::string::npos;
        case SensitiveKind::email:  // the first character and the domain stay readable
            return false;
    }
    return false;
}

Classification concealedItem(const std::string& text, const PasteboardSnapshot& snapshot, const CapturePolicy& policy,
                             Date now) {
    std::vector<SensitiveMatch> matches = SensitiveDataDetector::matches(text);
    std::string label;
    if (!matches.empty()) label = SensitiveDataDetector::label(text, matches);
    if (matches.empty() || !detectorLabelHidesValue(text, matches, label)) label = maskedLabel(text);
    return secretItem(text, std::move(label), matches, true, snapshot, policy, now);
}

// The path with dot segments resolved and without a trailing slash ("/" stays "/").
std::string standardised(std::string_view path) {
    std::vector<std::string_view> segments;
    std::string_view rest = path.substr(path.empty() ? 0 : 1);
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (segment != ".") {
            segments.push_back(segment);
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    while (!segments.empty() && segments.back().empty()) segments.pop_back();
    std::string out;
    for (std::string_view segment : segments) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

// The path that identifies a file in content keys. Linux file names need not be UTF-8, and stored keys must be:
// such a path, like a URL that names no local file, is identified by the URL's escaped text instead.
std::string keyPath(const URL& url) {
    std::optional<std::string> path = url.filePath();
    if (!path || !Utf8::isValid(*path)) return url.text();
    return standardised(*path);
}

// The last path component, for display (ill-formed UTF-8 repaired).
std::string fileName(const URL& url) {
    std::optional<std::string> path = url.filePath();
    std::string full = path ? standardised(Utf8::repaired(*path)) : url.text();
    if (full == "/") return full;
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

Classification fileItem(const PasteboardSnapshot& snapshot, Date now) {
    const PasteboardSnapshot::File& first = *snapshot.file;
    MediaInfo::Art art = artForType(first.typeIdentifier);
    std::int64_t byteCount = first.byteCount;
    std::vector<std::string> paths = {keyPath(first.url)};
    std::vector<URL> moreURLs;
    for (const PasteboardSnapshot::File& file : snapshot.moreFiles) {
        if (artForType(file.typeIdentifier) == MediaInfo::Art::document) art = MediaInfo::Art::document;
        // Saturating: sizes come from outside and a sum past the range would wrap.
        if (__builtin_add_overflow(byteCount, file.byteCount, &byteCount))
            byteCount = file.byteCount > 0 ? std::numeric_limits<std::int64_t>::max()
                                           : std::numeric_limits<std::int64_t>::min();
        paths.push_back(keyPath(file.url));
        moreURLs.push_back(file.url);
    }

    MediaInfo media{.name = fileName(first.url),
                    .art = art,
                    .typeIdentifier = first.typeIdentifier,
                    .fileURL = first.url,
                    .byteCount = byteCount,
                    .thumbnailPNG = first.thumbnailPNG};
    std::string key;
    if (moreURLs.empty()) {
        key = "file:" + paths.front();
    } else {
        media.moreFileURLs = FileList(moreURLs);
        std::sort(paths.begin(), paths.end());
        key = "files:";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i > 0) key += '\n';
            key += paths[i];
        }
    }
    return Classification::capture(makeItem(ClipContent::media(std::move(media)), std::move(key), snapshot, now));
}

// "Screenshot 2025-03-07 at 4.05.09 PM" or "Image …", the date in the system time zone.
std::string imageName(bool isScreenshot, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString("yyyy-MM-dd 'at' h.mm.ss a"), icu::Locale("en_US_POSIX"),
                                    status);
    std::string formatted;
    if (U_SUCCESS(status)) {
        formatter.adoptTimeZone(icu::TimeZone::createDefault());
        icu::UnicodeString out;
        formatter.format(date.unixSeconds() * 1000.0, out);
        out.toUTF8String(formatted);
    }
    return Localization::format(isScreenshot ? "Screenshot %@" : "Image %@", {formatted});
}

Classification imageItem(const PasteboardSnapshot& snapshot, Date now) {
    const PasteboardSnapshot::Image& image = *snapshot.image;
    bool isScreenshot = ScreenshotTools::contains(snapshot.sourceBundleID);
    MediaInfo::Art art = MediaInfo::Art::photo;
    if (isScreenshot) {
        art = MediaInfo::Art::window;
    } else if (artForType(image.typeIdentifier) == MediaInfo::Art::animatedImage) {
        art = MediaInfo::Art::animatedImage;
    }
    MediaInfo media{.name = imageName(isScreenshot, now),
                    .art = art,
                    .typeIdentifier = image.typeIdentifier,
                    .pixelWidth = image.pixelWidth,
                    .pixelHeight = image.pixelHeight,
                    .byteCount = static_cast<std::int64_t>(image.data.size()),
                    .thumbnailPNG = image.thumbnailPNG};
    return Classification::capture(
        makeItem(ClipContent::media(std::move(media)), "image:" + digest(image.data), snapshot, now), image.data);
}

Classification colorItem(ColorValue color, const PasteboardSnapshot& snapshot, Date now) {
    std::string key = "color:" + color.string(ColorFormat::hex);
    return Classification::capture(makeItem(ClipContent::color(std::move(color)), std::move(key), snapshot, now));
}

// Whether a trimmed text may be a colour value: the hexadecimal forms are at most ten bytes long and the
// functions start with "rgb" or "hsl". The colour patterns are not handed a long text that is neither: each
// would read all of it.
bool mayBeColor(std::string_view trimmed) {
    if (trimmed.size() <= 10) return true;
    const std::string head = Text::asciiLowercased(trimmed.substr(0, 3));
    return head == "rgb" || head == "hsl";
}

// Steps for a copy with plain text; none when the trimmed text is empty, so that a colour object may still
// decide.
std::optional<Classification> textItem(const std::string& text, const PasteboardSnapshot& snapshot,
                                       const CapturePolicy& policy, Date now) {
    if (static_cast<std::int64_t>(text.size()) > policy.maximumTextBytes)
        return Classification::skip(SkipReason::tooLarge);
    std::string_view trimmed = Text::trimmed(text);
    if (trimmed.empty()) return std::nullopt;

    std::vector<SensitiveMatch> matches = SensitiveDataDetector::matches(text, policy.sensitiveKinds);
    if (!matches.empty())
        return secretItem(text, SensitiveDataDetector::label(text, matches), matches, false, snapshot, policy, now);

    if (mayBeColor(trimmed)) {
        std::optional<ColorValue> color = ColorValue::parse(trimmed);
        if (!color) color = ColorValue::parseBareHex(trimmed, DesignApps::contains(snapshot.sourceBundleID));
        if (color) return colorItem(std::move(*color), snapshot, now);
    }

    if (isLink(trimmed)) {
        std::string link(trimmed);
        return Classification::capture(makeItem(ClipContent::link(link), "link:" + link, snapshot, now));
    }

    RichText rich{.plain = text, .rtf = snapshot.rtf, .html = snapshot.html};
    ClipContent content = isCode(text) ? ClipContent::code(std::move(rich)) : ClipContent::text(std::move(rich));
    return Classification::capture(makeItem(std::move(content), "text:" + digest(text), snapshot, now));
}

std::string hexOfDigest(const unsigned char* bytes, std::size_t size) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes, size, hash, &length, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += hex[hash[i] >> 4];
        out += hex[hash[i] & 0xF];
    }
    return out;
}

// --- Text tests ---------------------------------------------------------------------------------------------

bool isNumberCharacter(std::string_view character) {
    std::size_t offset = 0;
    char32_t first = Utf8::next(character, offset);
    return u_getIntPropertyValue(static_cast<UChar32>(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool hasWhitespace(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (Text::isWhitespace(Utf8::next(text, i))) return true;
    return false;
}

// The first code sample: at most `codeSampleCharacters` characters, cut back to the last line break among them.
std::string_view codeSample(std::string_view text) {
    if (text.size() <= codeSampleThresholdBytes) return text;
    std::string_view sample = Graphemes::prefix(text, codeSampleCharacters);
    std::size_t end = sample.size();
    while (end > 0) {
        std::size_t start = end;
        if (Text::isNewline(Utf8::previous(sample, start))) return sample.substr(0, start);
        end = start;
    }
    return sample;
}

// The length of the line break that starts at `i` (LF, VT, FF, CR, CR LF, U+0085, U+2028, U+2029), or 0. A byte
// test: it runs over every byte of the code sample.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    auto byte = [&text](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
    unsigned char c = byte(i);
    if (c > 0x0D && c != 0xC2 && c != 0xE2) return 0;
    if (c >= 0x0A && c <= 0x0D) return c == '\r' && byte(i + 1) == '\n' ? 2 : 1;
    if (c == 0xC2 && byte(i + 1) == 0x85) return 2;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;
    return 0;
}

// The first position at or after `from` whose byte may start a line break, or the size of the text; eight bytes
// at a time, since lines are long next to the bytes between them.
std::size_t nextLineBreakByte(std::string_view text, std::size_t from) {
    namespace Word = ByteScan::Word;
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = Word::load(text, i);
        if (const std::uint64_t marked =
                Word::bytesBetween(word, 0x0A, 0x0D) | Word::bytesEqual(word, 0xC2) | Word::bytesEqual(word, 0xE2))
            return i + Word::firstMarked(marked);
    }
    while (i < text.size() && lineBreakLength(text, i) == 0) ++i;
    return i;
}

// The lines of the text, trimmed of spaces and tabs, blank ones dropped.
std::vector<std::string_view> codeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    auto add = [&lines](std::string_view line) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) return;
        std::size_t last = line.find_last_not_of(" \t");
        lines.push_back(line.substr(first, last - first + 1));
    };
    std::size_t lineStart = 0;
    for (std::size_t i = nextLineBreakByte(text, 0); i < text.size(); i = nextLineBreakByte(text, i)) {
        std::size_t length = lineBreakLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        add(text.substr(lineStart, i - lineStart));
        i += length;
        lineStart = i;
    }
    add(text.substr(lineStart));
    return lines;
}

}  // namespace

Classification classify(const PasteboardSnapshot& snapshot, const CapturePolicy& policy, Date now) {
    if (snapshot.isMarkedThrowaway()) return Classification::skip(SkipReason::markedThrowaway);
    if (snapshot.isRemote() && policy.ignoresRemoteCopies) return Classification::skip(SkipReason::fromOtherDevice);
    if (snapshot.sourceBundleID && policy.excludedBundleIDs.contains(*snapshot.sourceBundleID))
        return Classification::skip(SkipReason::excludedApp);

    // The capture side repairs text from outside; text that slipped through unrepaired is repaired here, so
    // that the tests and the stored item only ever see well-formed UTF-8.
    const std::string* text = snapshot.string ? &*snapshot.string : nullptr;
    std::string repairedText;
    if (text && !Utf8::isValid(*text)) {
        repairedText = Utf8::repaired(*text);
        text = &repairedText;
    }

    if (snapshot.isMarkedConcealed() && policy.ignoresConcealedContent) {
        // No size limit here: the secret lives in memory only and never reaches the store.
        if (text && !text->empty()) return concealedItem(*text, snapshot, policy, now);
        return Classification::skip(SkipReason::empty);
    }
    if (snapshot.file) return fileItem(snapshot, now);
    if (snapshot.image) {
        if (static_cast<std::int64_t>(snapshot.image->data.size()) > policy.maximumImageBytes)
            return Classification::skip(SkipReason::tooLarge);
        return imageItem(snapshot, now);
    }
    if (text) {
        if (std::optional<Classification> result = textItem(*text, snapshot, policy, now)) return std::move(*result);
    }
    if (snapshot.color) return colorItem(*snapshot.color, snapshot, now);
    return Classification::skip(SkipReason::empty);
}

std::string maskedLabel(std::string_view text) {
    const std::string password = Localization::text("Password ••••••••");
    bool onlyNumbers = true;
    Graphemes::forEach(text, [&onlyNumbers](std::string_view character) {
        onlyNumbers = character == " " || character == "-" || isNumberCharacter(character);
        return onlyNumbers;
    });
    if (!onlyNumbers) return password;

    std::string digits = SensitiveDataDetector::digits(text);
    std::size_t count = Graphemes::count(digits);
    if (count >= 12 && count <= 19 && SensitiveDataDetector::passesLuhn(digits)) {
        Graphemes::Cursor cursor(digits);
        std::size_t lastFour = digits.size();
        for (int k = 0; k < 4; ++k) lastFour = cursor.previous(lastFour);
        return Localization::format("Card •••• %@", {std::string_view(digits).substr(lastFour)});
    }
    if (count >= 4 && count <= 8) return Localization::text("Code ••••••");
    return password;
}

std::string digest(std::string_view text) {
    return hexOfDigest(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string digest(const Bytes& bytes) {
    return hexOfDigest(bytes.data(), bytes.size());
}

MediaInfo::Art artForType(std::string_view typeIdentifier) {
    if (TypeIdentifiers::isAnimatedImage(typeIdentifier)) return MediaInfo::Art::animatedImage;
    if (TypeIdentifiers::isMovie(typeIdentifier) || TypeIdentifiers::isVideo(typeIdentifier))
        return MediaInfo::Art::video;
    if (TypeIdentifiers::isImage(typeIdentifier)) return MediaInfo::Art::photo;
    return MediaInfo::Art::document;
}

bool isLink(std::string_view text) {
    static const Regex schemeURL(R"((?i)(https?|ftp):\/\/[^\s\/$.?#].[^\s]*)", Regex::whole);
    static const Regex bareHost(R"((?i)(www\.)?((?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+)([a-z]{2,24})(:\d+)?(\/\S*)?)",
                                Regex::whole);

    if (hasWhitespace(text)) return false;
    if (schemeURL.matches(text)) return URL::parseEncoding(text).has_value();
    if (Text::startsWith(Text::asciiLowercased(text.substr(0, 7)), "mailto:")) return true;
    std::optional<Regex::Match> host = bareHost.find(text);
    if (!host) return false;
    if (host->group(1) || host->group(5)) return true;
    std::string topLevel = Text::asciiLowercased(host->text(text, 3));
    return std::find(commonTopLevelDomains.begin(), commonTopLevelDomains.end(), topLevel) !=
           commonTopLevelDomains.end();
}

bool isCode(std::string_view text) {
    static const Regex command(
        R"(^(\$ |% |git |npm |npx |yarn |pnpm |brew |cd |ls |sudo |swift |xcodebuild |xcrun |curl |docker |kubectl |python3? |pip3? |make |cargo |go |ssh |echo |export |defaults ))",
        Regex::none);
    // The code-line pattern "(^(func|…|@)\b.*)|([{};]$)|(=>|…)|(<\/?[a-zA-Z][^>]*>)" in two parts, so that the
    // search for the unanchored alternatives is not started at every letter that could begin a keyword.
    static const Regex codeLineStart(
        R"(^(func|let|var|const|import|def|class|struct|enum|return|if|for|while|public|private|#include|@)\b)",
        Regex::anchored);
    static const Regex codeLineAnywhere(R"(([{};]$)|(=>|->|==|!=|&&|\|\|)|(<\/?[a-zA-Z][^>]*>))", Regex::none);

    std::vector<std::string_view> lines = codeLines(codeSample(text));
    if (lines.empty()) return false;
    if (command.matches(lines.front())) return true;
    std::size_t codeLike = 0;
    for (std::string_view line : lines)
        if (codeLineStart.matches(line) || codeLineAnywhere.matches(line)) ++codeLike;
    return codeLike * 2 >= lines.size();
}

}  // namespace vanto::Classifier
