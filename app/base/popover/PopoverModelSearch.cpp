// What is selected in the layout on screen, and what a screen reader hears of it.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/KindNames.h"
#include "app/base/words/Texts.h"

#include <QStringList>

#include <algorithm>

namespace vanto {

bool PopoverModel::showsPreviousResult() const {
    return m_search.showsPreviousResult() && !selection().selectedID && !isMultiSelecting();
}

// Says how many are picked in a multi-selection, otherwise kind, text and position of the selected
// item, joined by commas. Nothing is returned when no item is found.
std::optional<QString> PopoverModel::spokenSelection() {
    if (isMultiSelecting())
        return localizedFormat("%lld selected", {}, {static_cast<long long>(multiSelection().count())});
    const ClipItem* item = findSelected();
    if (!item) return std::nullopt;
    // Strip and rows are both read from this one layout, so the position and the total belong
    // together.
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const bool inStrip = std::find(shown->mediaIDs.begin(), shown->mediaIDs.end(), item->id) != shown->mediaIDs.end();
    const std::vector<Uuid> reference = inStrip ? shown->mediaIDs : shown->rowIDs();

    QStringList parts;
    const std::optional<std::string> chosen = chosenText(item->id);
    // Text chosen for the item replaces a color's notation or an item's title; media is announced
    // by its name regardless.
    if (const ColorValue* color = item->content.asColor()) {
        parts << localized("Color") << QString::fromStdString(chosen ? *chosen : color->string(std::nullopt));
    } else if (const MediaInfo* media = item->content.asMedia()) {
        parts << KindNames::spokenKind(*item) << QString::fromStdString(media->name);
    } else {
        parts << KindNames::accessibilityName(item->kind()) << QString::fromStdString(chosen ? *chosen : item->title());
    }
    // The position counts from one: the third of 12 rows has at - begin = 2 and is read as "3 of
    // 12". An item absent from the layout is read without a position.
    if (const auto at = std::find(reference.begin(), reference.end(), item->id); at != reference.end())
        parts << localizedFormat(
            "%lld of %lld", {},
            {static_cast<long long>(at - reference.begin()) + 1, static_cast<long long>(reference.size())});
    return parts.join(QStringLiteral(", "));
}

// Hands out a copy, so the caller does not depend on how long the pointer from findSelected()
// stays good.
std::optional<ClipItem> PopoverModel::selectedItem() {
    const ClipItem* item = findSelected();
    return item ? std::optional<ClipItem>(*item) : std::nullopt;
}

// Callers must test for null, which is the answer when nothing is selected.
const ClipItem* PopoverModel::findSelected() {
    const std::optional<Uuid> id = currentSelection().selectedID;
    return id ? m_history.find(*id) : nullptr;
}

bool PopoverModel::isSearching() {
    return layout()->isSearching;
}

std::string PopoverModel::searchText() {
    return search().text;
}

}  // namespace vanto
