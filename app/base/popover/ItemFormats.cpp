#include "app/base/popover/ItemFormats.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/preferences/AppSettings.h"

#include <algorithm>

namespace vanto {

namespace {

// Steps wrap around at both ends.
std::size_t wrapped(std::size_t at, int by, std::size_t count) {
    const auto n = static_cast<long long>(count);
    return static_cast<std::size_t>(((static_cast<long long>(at) + by) % n + n) % n);
}

bool offers(const std::optional<PasteFormats::Offer>& offer, const std::string& id) {
    return offer && std::any_of(offer->formats.begin(), offer->formats.end(),
                                [&](const PasteFormat& format) { return format.id == id; });
}

}  // namespace

ItemFormats::ItemFormats(const ClipHistory& history, const AppSettings& settings, QObject* parent)
    : QObject(parent), m_history(history), m_settings(settings) {
    seed();
}

void ItemFormats::seed() {
    for (const ClipItem& item : m_history.items()) {
        if (!item.pastedFormatID) continue;
        const std::optional<PasteFormats::Offer>& found = offer(item);
        if (!found) continue;
        const std::optional<std::string> id = PasteFormats::remembered(item.pastedFormatID, found->formats);
        // The first format is the item as copied: it needs no entry.
        if (id && *id != found->formats.front().id)
            m_choices[item.id] = *id;
        else
            m_choices.erase(item.id);
    }
}

const std::optional<PasteFormats::Offer>& ItemFormats::offer(const ClipItem& item) {
    auto found = m_offers.find(item.id);
    if (found == m_offers.end()) found = m_offers.emplace(item.id, PasteFormats::formats(item, m_context)).first;
    return found->second;
}

std::optional<PasteFormat> ItemFormats::chosen(const ClipItem& item) {
    const std::optional<PasteFormats::Offer>& offered = offer(item);
    if (!offered || offered->formats.empty()) return std::nullopt;
    if (const auto choice = m_choices.find(item.id); choice != m_choices.end()) {
        for (const PasteFormat& format : offered->formats)
            if (format.id == choice->second) return format;
    }
    return offered->formats.front();
}

std::optional<std::string> ItemFormats::chosenText(const Uuid& id) {
    if (!m_choices.contains(id)) return std::nullopt;
    const ClipItem* item = m_history.find(id);
    if (!item) return std::nullopt;
    const std::optional<PasteFormat> format = chosen(*item);
    return format ? std::optional(format->text) : std::nullopt;
}

std::unordered_map<Uuid, std::string> ItemFormats::textOverrides() {
    std::unordered_map<Uuid, std::string> overrides;
    for (const auto& [id, choice] : m_choices)
        if (std::optional<std::string> text = chosenText(id)) overrides.emplace(id, std::move(*text));
    return overrides;
}

void ItemFormats::step(const ClipItem& item, int by) {
    const std::optional<PasteFormats::Offer>& offered = offer(item);
    const std::optional<PasteFormat> current = chosen(item);
    if (!offered || !current) return;
    const std::vector<PasteFormat>& options = offered->formats;
    const auto at = std::find(options.begin(), options.end(), *current);
    if (at == options.end()) return;
    const PasteFormat& next = options[wrapped(static_cast<std::size_t>(at - options.begin()), by, options.size())];
    const bool isDefault = next.id == options.front().id;
    edit([&](Choices& choices) {
        if (isDefault)
            choices.erase(item.id);
        else
            choices[item.id] = next.id;
    });
}

void ItemFormats::setChoices(Choices choices) {
    const bool differs = m_choices != choices;
    m_choices = std::move(choices);
    if (differs) emit choicesChanged();
}

void ItemFormats::edit(const std::function<void(Choices&)>& edit) {
    edit(m_choices);
    emit choicesChanged();
}

std::optional<FormatFamily> ItemFormats::sharedFamily(const std::vector<const ClipItem*>& items) {
    if (items.size() < 2) return std::nullopt;
    const std::optional<PasteFormats::Offer>& first = offer(*items.front());
    if (!first) return std::nullopt;
    for (const ClipItem* item : items) {
        const std::optional<PasteFormats::Offer>& offered = offer(*item);
        if (!offered || offered->family != first->family) return std::nullopt;
    }
    return first->family;
}

std::optional<std::string> ItemFormats::sharedLabel(const std::vector<const ClipItem*>& items) {
    if (!sharedFamily(items)) return std::nullopt;
    const std::optional<PasteFormat> current = chosen(*items.front());
    return current ? std::optional(current->label) : std::nullopt;
}

bool ItemFormats::stepShared(const std::vector<const ClipItem*>& items, int by) {
    const std::optional<FormatFamily> family = sharedFamily(items);
    const std::optional<PasteFormat> firstChosen = items.empty() ? std::nullopt : chosen(*items.front());
    if (!family || !firstChosen) return false;
    const std::vector<std::string>& order = FormatFamilies::order(*family);
    const auto at = std::find(order.begin(), order.end(), firstChosen->id);
    if (at == order.end()) return false;

    std::vector<std::optional<PasteFormats::Offer>> offerings;
    for (const ClipItem* item : items) offerings.push_back(offer(*item));
    // The next format of the family that at least one item offers; the last one tried when none does.
    auto position = static_cast<std::size_t>(at - order.begin());
    std::string candidate;
    for (std::size_t attempt = 0; attempt < order.size(); ++attempt) {
        position = wrapped(position, by, order.size());
        candidate = order[position];
        if (std::any_of(offerings.begin(), offerings.end(),
                        [&](const auto& offered) { return offers(offered, candidate); }))
            break;
    }
    edit([&](Choices& choices) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::optional<PasteFormats::Offer>& offered = offerings[i];
            if (!offered) continue;
            // An item without the candidate goes back to its own default.
            if (offers(offered, candidate) && candidate != offered->formats.front().id)
                choices[items[i]->id] = candidate;
            else
                choices.erase(items[i]->id);
        }
    });
    return true;
}

std::optional<SmartPaste::Preview> ItemFormats::smartPastePreview(const ClipItem& item,
                                                                  PasteDestination destination) const {
    const SmartPasteRules& rules = m_settings.smartPasteRules();
    if (!rules.isOn || m_choices.contains(item.id)) return std::nullopt;
    std::optional<SmartPaste::Preview> result;
    if (const std::string* link = item.content.asLink()) {
        SmartPaste::Result cleaned = SmartPaste::applyToLink(*link, rules);
        result = SmartPaste::Preview{std::move(cleaned.fixes), cleaned.richText};
    } else if (const RichText* text = item.content.asRichText()) {
        // Told from the text's start, whatever its length (a paste still cleans up all of it).
        result = SmartPaste::preview(text->plain, item.kind() == ClipKind::code, destination, rules);
        if (result->richText == SmartPaste::RichText::matchStyle && text->hasRichRepresentation() &&
            !m_settings.pastesPlainTextByDefault())
            result->fixes.push_back(SmartPaste::Fix::matchedStyle);
    }
    if (!result || result->fixes.empty()) return std::nullopt;
    return result;
}

}  // namespace vanto
