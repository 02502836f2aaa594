// Alternative paste formats per item and for a multi-selection, and the smart-paste preview of a row.
#include "app/base/popover/PopoverModel.h"

#include "app/base/preferences/AppSettings.h"

#include <algorithm>

namespace vanto {

namespace {

// Steps wrap around at both ends.
std::size_t wrapped(std::size_t at, int by, std::size_t count) {
    // Signed arithmetic is needed because a step back from 0 would wrap around in an unsigned
    // type. The count must not be 0, as it is the divisor; both callers have already found an
    // element in the list.
    const auto n = static_cast<long long>(count);
    // In C++ the remainder keeps the sign of the dividend, hence the added n and second remainder.
    // With count 3, stepping -1 from 0 gives -1, then 2; stepping +1 from 2 gives 0, then 3, then
    // 0.
    return static_cast<std::size_t>(((static_cast<long long>(at) + by) % n + n) % n);
}

bool offers(const std::optional<PasteFormats::Offer>& offer, const std::string& id) {
    return offer && std::any_of(offer->formats.begin(), offer->formats.end(),
                                [&](const PasteFormat& format) { return format.id == id; });
}

}  // namespace

// Computed on the first request for an id and then served from the cache, including the answer
// that there is no offer. The returned reference points into the cache, so it must not outlive the
// entry.
const std::optional<PasteFormats::Offer>& PopoverModel::formats(const ClipItem& item) {
    auto found = m_formatCache.find(item.id);
    if (found == m_formatCache.end())
        found = m_formatCache.emplace(item.id, PasteFormats::formats(item, m_formatContext)).first;
    return found->second;
}

// A stored choice counts only while the offer still contains it. Otherwise the first format, the
// default, is used.
std::optional<PasteFormat> PopoverModel::chosenFormat(const ClipItem& item) {
    const std::optional<PasteFormats::Offer>& offer = formats(item);
    if (!offer || offer->formats.empty()) return std::nullopt;
    if (const auto choice = m_formatChoices.find(item.id); choice != m_formatChoices.end()) {
        for (const PasteFormat& format : offer->formats)
            if (format.id == choice->second) return format;
    }
    return offer->formats.front();
}

std::optional<std::string> PopoverModel::chosenText(const Uuid& id) {
    // Without an explicit choice there is no text, so a default format never becomes an override.
    if (!m_formatChoices.contains(id)) return std::nullopt;
    const ClipItem* item = m_history.find(id);
    if (!item) return std::nullopt;
    const std::optional<PasteFormat> format = chosenFormat(*item);
    return format ? std::optional(format->text) : std::nullopt;
}

std::unordered_map<Uuid, std::string> PopoverModel::textOverrides() {
    std::unordered_map<Uuid, std::string> overrides;
    // Walks all stored choices, not just the items of one request, so the result can hold ids that
    // the request does not contain.
    for (const auto& [id, choice] : m_formatChoices)
        if (std::optional<std::string> text = chosenText(id)) overrides.emplace(id, std::move(*text));
    return overrides;
}

void PopoverModel::stepFormat(const ClipItem& item, int by) {
    const std::optional<PasteFormats::Offer>& offer = formats(item);
    const std::optional<PasteFormat> chosen = chosenFormat(item);
    // An item without an offer, or with an empty one, has nothing to step through.
    if (!offer || !chosen) return;
    const std::vector<PasteFormat>& options = offer->formats;
    const auto at = std::find(options.begin(), options.end(), *chosen);
    if (at == options.end()) return;
    const PasteFormat& next = options[wrapped(static_cast<std::size_t>(at - options.begin()), by, options.size())];
    // Choosing the default erases the entry instead of storing it. chosenText() and
    // smartPastePreview() treat the mere presence of an entry as an explicit choice. With three
    // formats, stepping -1 from the first stores the third, and +1 from there erases the entry
    // again.
    const bool isDefault = next.id == options.front().id;
    editFormatChoices([&](FormatChoices& choices) {
        if (isDefault)
            choices.erase(item.id);
        else
            choices[item.id] = next.id;
    });
}

// Returns copies for requests that run after the blink, where the pointers of findMultiSelected()
// might no longer hold.
std::vector<ClipItem> PopoverModel::multiSelectedItems() const {
    std::vector<ClipItem> items;
    for (const ClipItem* item : findMultiSelected()) items.push_back(*item);
    return items;
}

// Keeps the order of the picked ids, skipping those the history no longer has and placeholders.
std::vector<const ClipItem*> PopoverModel::findMultiSelected() const {
    std::vector<const ClipItem*> items;
    for (const Uuid& id : m_multiSelection.ids) {
        const ClipItem* item = m_history.find(id);
        if (item && !item->isPlaceholder()) items.push_back(item);
    }
    return items;
}

std::optional<FormatFamily> PopoverModel::sharedFamily() {
    const std::vector<const ClipItem*> items = findMultiSelected();
    // Counts usable items only: two picks of which one is a placeholder leave one item and so no
    // shared family.
    if (items.size() < 2) return std::nullopt;
    const std::optional<PasteFormats::Offer>& first = formats(*items.front());
    if (!first) return std::nullopt;
    for (const ClipItem* item : items) {
        const std::optional<PasteFormats::Offer>& offer = formats(*item);
        if (!offer || offer->family != first->family) return std::nullopt;
    }
    return first->family;
}

std::optional<std::string> PopoverModel::sharedFormatLabel() {
    if (!sharedFamily()) return std::nullopt;
    const std::vector<const ClipItem*> items = findMultiSelected();
    // The first picked item speaks for the whole selection, as it does for the starting point in
    // stepSelectionFormat().
    const std::optional<PasteFormat> chosen = items.empty() ? std::nullopt : chosenFormat(*items.front());
    return chosen ? std::optional(chosen->label) : std::nullopt;
}

bool PopoverModel::stepSelectionFormat(int by) {
    const std::optional<FormatFamily> family = sharedFamily();
    const std::vector<ClipItem> items = multiSelectedItems();
    const std::optional<PasteFormat> firstChosen = items.empty() ? std::nullopt : chosenFormat(items.front());
    if (!family || !firstChosen) return false;
    // Steps follow the family's order rather than one item's own offer, since the picked items may
    // offer different parts of the family.
    const std::vector<std::string>& order = FormatFamilies::order(*family);
    const auto at = std::find(order.begin(), order.end(), firstChosen->id);
    if (at == order.end()) return false;

    std::vector<std::optional<PasteFormats::Offer>> offerings;
    for (const ClipItem& item : items) offerings.push_back(formats(item));
    // The next format of the family that at least one picked item offers; the last one tried when none does.
    auto position = static_cast<std::size_t>(at - order.begin());
    std::string candidate;
    // Bounded by the length of the order, so the search ends even if no item offers anything. With
    // order A, B, C, D, a start at A and a step of 1, where only C is offered, it tries B and
    // stops at C; if only A were offered, the fourth try would come back to it.
    for (std::size_t attempt = 0; attempt < order.size(); ++attempt) {
        position = wrapped(position, by, order.size());
        candidate = order[position];
        if (std::any_of(offerings.begin(), offerings.end(),
                        [&](const auto& offer) { return offers(offer, candidate); }))
            break;
    }
    // All items change within one edit. As in stepFormat(), only a departure from an item's
    // default is stored.
    editFormatChoices([&](FormatChoices& choices) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::optional<PasteFormats::Offer>& offer = offerings[i];
            if (!offer) continue;
            // An item without the candidate goes back to its own default.
            if (offers(offer, candidate) && candidate != offer->formats.front().id)
                choices[items[i].id] = candidate;
            else
                choices.erase(items[i].id);
        }
    });
    return true;
}

std::optional<SmartPaste::Preview> PopoverModel::smartPastePreview(const ClipItem& item) {
    const SmartPasteRules& rules = m_settings.smartPasteRules();
    // An explicitly chosen format replaces the automatic clean-up in the preview, so no fixes are
    // shown for it.
    if (!rules.isOn || m_formatChoices.contains(item.id)) return std::nullopt;
    std::optional<SmartPaste::Preview> result;
    if (const std::string* link = item.content.asLink()) {
        SmartPaste::Result cleaned = SmartPaste::applyToLink(*link, rules);
        result = SmartPaste::Preview{std::move(cleaned.fixes), cleaned.richText};
    } else if (const RichText* text = item.content.asRichText()) {
        // Told from the text's start, whatever its length (a paste still cleans up all of it).
        result = SmartPaste::preview(text->plain, item.kind() == ClipKind::code, m_pasteDestination, rules);
        // Matching the style is listed as a fix only when the text has a rich form and plain text
        // is not already the default.
        if (result->richText == SmartPaste::RichText::matchStyle && text->hasRichRepresentation() &&
            !m_settings.pastesPlainTextByDefault())
            result->fixes.push_back(SmartPaste::Fix::matchedStyle);
    }
    // Content that is neither a link nor text leaves the result empty, and a preview without fixes
    // is treated the same way.
    if (!result || result->fixes.empty()) return std::nullopt;
    return result;
}

}  // namespace vanto
