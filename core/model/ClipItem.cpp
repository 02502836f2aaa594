/*
 * Derives what an item shows and permits from its content and its optional states, and defines its
 * equality and hash. Titles of text and code go through titleSource(), which bounds how much of a
 * long text is read. Two optional states override the content: notSaved marks a placeholder, and
 * expiredAt marks a secret whose value has been cleared. A field added to the item has to be
 * considered in both operator== and the hash.
 */
#include "core/model/ClipItem.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"
#include "core/text/Text.h"
#include "core/text/TextBudget.h"

namespace vanto {

namespace {

// What a title reads of a text: titleSourceLimit characters, and no more bytes than this, so that one character of
// millions of combining marks is never read whole.
constexpr TextBudget titleBudget{
    .bytes = 16'384, .characters = ClipItem::titleSourceLimit, .joinedEmoji = ClipItem::titleSourceLimit};

}  // namespace

std::string ClipItem::title() const {
    // The order sets the precedence: a custom title wins even over a placeholder's own, and an
    // empty one counts as absent.
    if (customTitle && !customTitle->empty()) return *customTitle;
    if (notSaved) return notSaved->title();
    switch (content.kind()) {
        case ClipKind::text:
            return joinedLines(titleSource());
        case ClipKind::code:
            return firstLine(titleSource());
        case ClipKind::link:
            return LinkFormatter::displayString(*content.asLink());
        case ClipKind::color:
            return content.asColor()->string(ColorFormat::hex);
        case ClipKind::media:
            return content.asMedia()->displayName();
        case ClipKind::secret:
            return content.asSecret()->maskedLabel;
    }
    return {};
}

// The result is a view that owns no characters, so a caller that keeps the text must copy it.
// Contents other than text and code give an empty view.
std::string_view ClipItem::titleSource() const {
    const RichText* text = content.asRichText();
    return text ? titleBudget.cut(text->plain) : std::string_view();
}

std::string ClipItem::expandedText() const {
    // For text and code the custom title is not consulted, unlike in title().
    if (content.asRichText()) return std::string(Text::trimmed(titleSource()));
    return title();
}

bool ClipItem::isFileGroup() const {
    const MediaInfo* media = content.asMedia();
    return media && media->isGroup();
}

bool ClipItem::isPinnable() const {
    return kind() != ClipKind::media && kind() != ClipKind::secret;
}

bool ClipItem::isVisualMedia() const {
    const MediaInfo* media = content.asMedia();
    return media && media->isVisual();
}

// A placeholder's content is of kind text, so the kind alone would let it through; notSaved has to
// be tested as well.
bool ClipItem::isSearchable() const {
    return kind() != ClipKind::secret && !notSaved;
}

void ClipItem::wipeSecret(Date at, SecretRemoval reason) {
    // The first removal wins: a later call leaves the recorded date and reason as they were.
    if (expiredAt) return;
    Secret* secret = content.asSecret();
    if (!secret) return;
    // Only the value is cleared; maskedLabel remains, so title() can still name the item.
    secret->value.clear();
    // The pending expiry gives way to the date of removal, so a wiped item no longer carries an
    // expiry date.
    expiresAt.reset();
    expiredAt = at;
    removal = reason;
}

ClipItem ClipItem::notSavedPlaceholder(bool isImage, std::int64_t byteCount, std::optional<std::string> sourceAppName,
                                       std::optional<std::string> sourceBundleID, Date at) {
    // The empty text merely fills the content, which must hold some alternative; notSaved, set
    // below, supplies the title.
    ClipItem item{.id = Uuid::random(),
                  .content = ClipContent::text({}),
                  // A key of its own, so that no placeholder replaces another.
                  .contentKey = "not-saved:" + Uuid::random().text(),
                  .copiedAt = at,
                  .sourceAppName = std::move(sourceAppName),
                  .sourceBundleID = std::move(sourceBundleID)};
    item.notSaved = NotSaved{isImage, byteCount};
    return item;
}

// Strings compare by canonical equivalence, so items whose titles differ only in composed or
// decomposed accents are equal.
bool operator==(const ClipItem& a, const ClipItem& b) {
    return a.id == b.id && a.content == b.content && CanonicalText::equal(a.contentKey, b.contentKey) &&
           a.copiedAt == b.copiedAt && CanonicalText::equal(a.sourceAppName, b.sourceAppName) &&
           CanonicalText::equal(a.sourceBundleID, b.sourceBundleID) && a.isPinned == b.isPinned &&
           a.pinOrder == b.pinOrder && CanonicalText::equal(a.customTitle, b.customTitle) &&
           CanonicalText::equal(a.liveText, b.liveText) && a.expiresAt == b.expiresAt && a.expiredAt == b.expiredAt &&
           a.removal == b.removal && a.notSaved == b.notSaved &&
           CanonicalText::equal(a.pastedFormatID, b.pastedFormatID);
}

}  // namespace vanto

namespace {
std::size_t dateHash(const std::optional<vanto::Date>& date) {
    // Adding 0.0 turns -0.0 into 0.0, so the two zeros, which compare equal, hash alike. An absent
    // date gives 0.
    return date ? std::hash<double>()(date->seconds + 0.0) * 31 + 1 : 0;
}
}  // namespace

// Covers the same fields as operator== and uses canonical hashes for the strings; a plain byte
// hash would separate items that compare equal.
std::size_t std::hash<vanto::ClipItem>::operator()(const vanto::ClipItem& item) const noexcept {
    std::size_t seed = std::hash<vanto::Uuid>()(item.id);
    vanto::hashCombine(seed, std::hash<vanto::ClipContent>()(item.content));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.contentKey));
    vanto::hashCombine(seed, dateHash(item.copiedAt));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.sourceAppName));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.sourceBundleID));
    vanto::hashCombine(seed, item.isPinned ? 1 : 0);
    vanto::hashCombine(seed, std::hash<std::int64_t>()(item.pinOrder));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.customTitle));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.liveText));
    vanto::hashCombine(seed, dateHash(item.expiresAt));
    vanto::hashCombine(seed, dateHash(item.expiredAt));
    vanto::hashCombine(seed, vanto::optionalHash(item.removal));
    vanto::hashCombine(seed, vanto::optionalHash(item.notSaved));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(item.pastedFormatID));
    return seed;
}
