#pragma once

#include "core/model/ClipItem.h"
#include "core/paste/FormatContext.h"
#include "core/paste/PasteDestination.h"
#include "core/paste/PasteFormats.h"
#include "core/paste/SmartPaste.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vanto {

class AppSettings;
class ClipHistory;

// The paste formats of the items on the panel: what each item offers (asked once per item and opening, absent
// answers too), the one chosen where it is not the item's first, and what smart paste would change. Seeded from
// the formats the items remember; main thread only.
class ItemFormats : public QObject {
    Q_OBJECT

public:
    using Choices = std::unordered_map<Uuid, std::string>;

    ItemFormats(const ClipHistory& history, const AppSettings& settings, QObject* parent = nullptr);

    const FormatContext& context() const { return m_context; }
    const std::optional<PasteFormats::Offer>& offer(const ClipItem& item);
    std::optional<PasteFormat> chosen(const ClipItem& item);
    // The text of an explicit choice only.
    std::optional<std::string> chosenText(const Uuid& id);
    // The replacement texts a paste request carries.
    std::unordered_map<Uuid, std::string> textOverrides();
    void step(const ClipItem& item, int by);

    // The chosen format of an item, only where it is not the item's first format. Every edit signals.
    const Choices& choices() const { return m_choices; }
    void setChoices(Choices choices);
    void edit(const std::function<void(Choices&)>& edit);

    // The family that every one of several items offers; none for fewer than two.
    std::optional<FormatFamily> sharedFamily(const std::vector<const ClipItem*>& items);
    std::optional<std::string> sharedLabel(const std::vector<const ClipItem*>& items);
    // Steps every item to the next format of their shared family that one of them offers. Whether it acted.
    bool stepShared(const std::vector<const ClipItem*>& items, int by);

    // What smart paste would change in the item for the destination; none when nothing or when a format is chosen.
    std::optional<SmartPaste::Preview> smartPastePreview(const ClipItem& item, PasteDestination destination) const;

signals:
    void choicesChanged();

private:
    void seed();

    const ClipHistory& m_history;
    const AppSettings& m_settings;
    const FormatContext m_context;
    std::unordered_map<Uuid, std::optional<PasteFormats::Offer>> m_offers;
    Choices m_choices;
};

}  // namespace vanto
