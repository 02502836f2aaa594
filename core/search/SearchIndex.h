#pragma once

#include "core/model/ClipItem.h"
#include "core/search/FoldedText.h"
#include "core/support/Uuid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto {

// The pre-folded texts of every searchable history item, and the folding that index, query and highlight share.
//
// A value: copying one costs a reference count, whatever the history's size. update() builds a new table and
// keeps the entries of unchanged items, so copies handed to other threads never see a change.
class SearchIndex {
public:
    // Every folded text is cut to this many characters first, when it is longer than this many bytes.
    static constexpr std::size_t characterLimit = 100000;
    static constexpr std::size_t titleLimit = 2000;
    static constexpr std::size_t titleWordLimit = 40;
    static constexpr std::size_t vocabularyLimit = 4000;

    // Typographic quotes and their straight forms, applied in this order.
    static constexpr std::array<std::pair<char32_t, char32_t>, 9> quoteReplacements = {{
        {U'\u2019', U'\''},  // right single quotation mark
        {U'\u2018', U'\''},  // left single quotation mark
        {U'\u201B', U'\''},  // single high-reversed-9 quotation mark
        {U'\u02BC', U'\''},  // modifier letter apostrophe
        {U'\u2032', U'\''},  // prime
        {U'\u201C', U'"'},   // left double quotation mark
        {U'\u201D', U'"'},   // right double quotation mark
        {U'\u201E', U'"'},   // double low-9 quotation mark
        {U'\u2033', U'"'},   // double prime
    }};

    // What an entry was built from; an entry is rebuilt when its item's signature changes.
    struct Signature {
        // A digest of the content key, not a copy: the key of a copy of many files runs to megabytes.
        std::uint64_t contentKeyDigest = 0;
        std::optional<std::string> customTitle;
        std::optional<std::string> sourceAppName;
        // A digest of the recognised text, so that a new text of the same length is indexed too.
        std::optional<std::uint64_t> liveTextDigest;

        explicit Signature(const ClipItem& item);
        // The same as comparing with Signature(item), without copying the item's strings.
        bool describes(const ClipItem& item) const;

        friend bool operator==(const Signature&, const Signature&) = default;
    };

    struct Entry {
        Signature signature;
        // The folded first 2000 characters of the item's title.
        FoldedText title;
        // The folded searchable text (PopoverLayout::searchableText).
        FoldedText content;
        // The folded recognised text, when the item has some.
        std::optional<FoldedText> imageText;
        // Vocabularies (FoldedText::distinctWords) of `content` and `imageText`.
        std::vector<FoldedText::Range> contentWords;
        std::vector<FoldedText::Range> imageWords;
        // The first 40 words and names of `title`.
        std::vector<FoldedText::Range> titleWords;
        std::vector<FoldedText::Range> titleNames;
        // The searchable text was longer than its folded first characterLimit characters, which alone are searched.
        bool isCut = false;
    };

    SearchIndex();

    // Makes the index describe exactly the searchable ones of `items`, reusing the entries of unchanged items.
    void update(const std::vector<ClipItem>& items);
    // For an index that described an earlier form of the list exactly, when since then only the items with these
    // ids were inserted, moved, edited or removed: the same as update(*items), reading only those items, and letting
    // go of the list before the table is copied.
    void updateChanged(std::shared_ptr<const std::vector<ClipItem>> items, const std::vector<Uuid>& changedIDs);
    // The stored entry when it is current; otherwise one built for this call and not stored.
    std::shared_ptr<const Entry> entry(const ClipItem& item) const;
    std::size_t count() const { return m_entries->size(); }
    // About how many bytes update(items) would fold: the texts, as folding cuts them, of the searchable items
    // without a current entry. Costs what update() costs when nothing changed.
    std::size_t bytesToFold(const std::vector<ClipItem>& items) const;

    // Folding. One recipe (ICU) serves the index, the query and the highlight, which compare its bytes directly.

    // Lower case, without diacritics or width variants, typographic quotes straight, apostrophes inside words
    // removed, tabs and line breaks (CR LF as one) each one space. Texts over 100,000 bytes are cut to their
    // first 100,000 characters first.
    static std::vector<std::uint8_t> foldedBytes(std::string_view text);
    // The general path of foldedBytes, for text with non-ASCII bytes; no cut.
    static std::string foldedWithICU(std::string_view text);
    // Case, diacritic and width folding alone: full case folding, combining diacritics dropped after canonical
    // decomposition (then recomposed), full-width and half-width forms to their ordinary forms.
    static std::string unicodeFolded(std::string_view text);
    // quoteReplacements applied, when the text holds any non-ASCII byte.
    static std::string straighteningQuotes(std::string_view text);
    // The query's folded form: folded, every apostrophe removed, spaces and tabs trimmed.
    static std::string foldQuery(std::string_view query);
    // foldedBytes as text.
    static std::string fold(std::string_view text);

private:
    using Entries = std::unordered_map<Uuid, std::shared_ptr<const Entry>>;

    bool describesExactly(const std::vector<ClipItem>& items) const;
    static std::shared_ptr<const Entry> build(const ClipItem& item, Signature signature);

    std::shared_ptr<const Entries> m_entries;
};

}  // namespace vanto
