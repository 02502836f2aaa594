#include "core/search/SearchIndex.h"

#include "core/search/PopoverLayout.h"
#include "core/text/Graphemes.h"

#include <algorithm>
#include <cstring>

namespace vanto {

namespace {

// A fast 64-bit digest (xxHash64's rounds): the signature reads every content key and recognised text on each
// refresh, so it must cost little more than reading the bytes.
constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;

std::uint64_t rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

std::uint64_t read64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t read32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t step(std::uint64_t acc, std::uint64_t input) {
    return rotl(acc + input * prime2, 31) * prime1;
}

std::uint64_t merge(std::uint64_t acc, std::uint64_t lane) {
    return (acc ^ step(0, lane)) * prime1 + prime4;
}

std::uint64_t digest(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    std::uint64_t h;
    if (text.size() >= 32) {
        std::uint64_t v1 = prime1 + prime2, v2 = prime2, v3 = 0, v4 = 0 - prime1;
        for (; p + 32 <= end; p += 32) {
            v1 = step(v1, read64(p));
            v2 = step(v2, read64(p + 8));
            v3 = step(v3, read64(p + 16));
            v4 = step(v4, read64(p + 24));
        }
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        h = merge(merge(merge(merge(h, v1), v2), v3), v4);
    } else {
        h = prime5;
    }
    h += text.size();
    for (; p + 8 <= end; p += 8) h = rotl(h ^ step(0, read64(p)), 27) * prime1 + prime4;
    if (p + 4 <= end) {
        h = rotl(h ^ (read32(p) * prime1), 23) * prime2 + prime3;
        p += 4;
    }
    for (; p < end; ++p) h = rotl(h ^ (static_cast<std::uint8_t>(*p) * prime5), 11) * prime1;
    h ^= h >> 33;
    h *= prime2;
    h ^= h >> 29;
    h *= prime3;
    return h ^ (h >> 32);
}

std::optional<std::uint64_t> digest(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return digest(std::string_view(*text));
}

// The searchable text as folding will cut it, and whether that cut anything. A text of more characters than
// folding keeps is cut here, so that a 10 MB copy is not copied whole first; the title and source that follow it
// would be cut off anyway.
std::pair<std::string, bool> searchableTextToFold(const ClipItem& item) {
    if (const RichText* text = item.content.asRichText(); text && text->plain.size() > SearchIndex::characterLimit) {
        std::string_view head = Graphemes::prefix(text->plain, SearchIndex::characterLimit);
        if (head.size() < text->plain.size()) return {std::string(head), true};
    }
    std::string whole = PopoverLayout::searchableText(item);
    if (whole.size() > SearchIndex::characterLimit) {
        // Cut here once, so that folding does not count the characters again.
        std::string_view head = Graphemes::prefix(whole, SearchIndex::characterLimit);
        if (head.size() < whole.size()) return {std::string(head), true};
    }
    return {std::move(whole), false};
}

}  // namespace

SearchIndex::Signature::Signature(const ClipItem& item)
    : contentKeyDigest(digest(std::string_view(item.contentKey))),
      customTitle(item.customTitle),
      sourceAppName(item.sourceAppName),
      liveTextDigest(digest(item.liveText)) {}

bool SearchIndex::Signature::describes(const ClipItem& item) const {
    return contentKeyDigest == digest(std::string_view(item.contentKey)) && customTitle == item.customTitle &&
           sourceAppName == item.sourceAppName && liveTextDigest == digest(item.liveText);
}

SearchIndex::SearchIndex() : m_entries(std::make_shared<const Entries>()) {}

bool SearchIndex::describesExactly(const std::vector<ClipItem>& items) const {
    std::size_t searchable = 0;
    for (const ClipItem& item : items) {
        if (!item.isSearchable()) continue;
        ++searchable;
        auto known = m_entries->find(item.id);
        if (known == m_entries->end() || !known->second->signature.describes(item)) return false;
    }
    return searchable == m_entries->size();
}

void SearchIndex::update(const std::vector<ClipItem>& items) {
    // Every search brings its copy up to date; most of the time nothing changed and the table stays as it is.
    if (describesExactly(items)) return;
    auto entries = std::make_shared<Entries>();
    entries->reserve(items.size());
    for (const ClipItem& item : items) {
        if (!item.isSearchable()) continue;
        auto known = m_entries->find(item.id);
        if (known != m_entries->end() && known->second->signature.describes(item))
            entries->emplace(item.id, known->second);
        else
            entries->emplace(item.id, build(item, Signature(item)));
    }
    m_entries = std::move(entries);
}

void SearchIndex::updateChanged(std::shared_ptr<const std::vector<ClipItem>> items,
                                const std::vector<Uuid>& changedIDs) {
    // The entry of each changed id: none when its item is no longer listed or not searchable.
    std::vector<std::pair<Uuid, std::shared_ptr<const Entry>>> changed;
    for (const Uuid& id : changedIDs) {
        if (std::any_of(changed.begin(), changed.end(), [&](const auto& known) { return known.first == id; })) continue;
        // The first item with the id, as update() keeps; a changed item is usually near the top.
        const auto item =
            std::find_if(items->begin(), items->end(), [&](const ClipItem& listed) { return listed.id == id; });
        changed.emplace_back(id, item != items->end() && item->isSearchable() ? entry(*item) : nullptr);
    }
    items.reset();
    auto entries = std::make_shared<Entries>(*m_entries);
    for (auto& [id, entry] : changed) {
        if (entry)
            (*entries)[id] = std::move(entry);
        else
            entries->erase(id);
    }
    m_entries = std::move(entries);
}

std::size_t SearchIndex::bytesToFold(const std::vector<ClipItem>& items) const {
    std::size_t bytes = 0;
    for (const ClipItem& item : items) {
        if (!item.isSearchable()) continue;
        auto known = m_entries->find(item.id);
        if (known != m_entries->end() && known->second->signature.describes(item)) continue;
        // Folding cuts long texts to their first characterLimit characters; counting bytes up to that limit keeps
        // this cheap (a cut text in another script is counted low, by up to four times).
        const RichText* text = item.content.asRichText();
        bytes += text ? std::min(text->plain.size(), characterLimit) : PopoverLayout::searchableText(item).size();
        if (item.liveText) bytes += item.liveText->size();
    }
    return bytes;
}

std::shared_ptr<const SearchIndex::Entry> SearchIndex::entry(const ClipItem& item) const {
    auto known = m_entries->find(item.id);
    if (known != m_entries->end() && known->second->signature.describes(item)) return known->second;
    return build(item, Signature(item));
}

std::shared_ptr<const SearchIndex::Entry> SearchIndex::build(const ClipItem& item, Signature signature) {
    std::string titleText = item.title();
    // A text of at most 2000 bytes has at most 2000 characters: no need to count them.
    FoldedText title =
        FoldedText::fromText(titleText.size() > titleLimit ? Graphemes::prefix(titleText, titleLimit) : titleText);
    auto [searchable, isCut] = searchableTextToFold(item);
    FoldedText content = FoldedText::fromText(searchable);
    std::optional<FoldedText> imageText;
    if (item.liveText) imageText = FoldedText::fromText(*item.liveText);
    auto contentWords = content.distinctWords();
    auto imageWords = imageText ? imageText->distinctWords() : std::vector<FoldedText::Range>{};
    auto titleWords = title.wordRanges(titleWordLimit);
    auto titleNames = title.nameRanges(titleWordLimit);
    return std::make_shared<const Entry>(Entry{std::move(signature), std::move(title), std::move(content),
                                               std::move(imageText), std::move(contentWords), std::move(imageWords),
                                               std::move(titleWords), std::move(titleNames), isCut});
}

}  // namespace vanto
