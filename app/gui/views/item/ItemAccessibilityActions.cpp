#include "app/gui/views/item/ItemAccessibilityActions.h"

#include "app/base/popover/PopoverModel.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "app/gui/views/item/ItemContextMenu.h"

#include <QAccessibleActionInterface>
#include <QPointer>

namespace vanto {

std::vector<ItemAccessibilityActions::Action> ItemAccessibilityActions::actions(PopoverModel& model,
                                                                                const ClipItem& item) {
    const QPointer<PopoverModel> guard(&model);
    const auto acting = [guard](std::function<void(PopoverModel&)> act) {
        return [guard, act = std::move(act)] {
            if (guard) act(*guard);
        };
    };
    const auto withActions = [guard](std::function<void(PopoverActions&)> act) {
        return [guard, act = std::move(act)] {
            if (guard && guard->actions()) act(*guard->actions());
        };
    };

    std::vector<Action> out;
    out.push_back({{}, acting([item](PopoverModel& m) { m.activate(item, TextFormat::original, false); })});
    // As the plain paste key does: with plain text as the default, it pastes with formatting.
    out.push_back({ItemContextMenu::plainPasteTitle(model.settings().pastesPlainTextByDefault(), model.pastingIsOff()),
                   acting([item](PopoverModel& m) { m.activate(item, TextFormat::plain, true); })});
    out.push_back({localized("Quick Look"), acting([item](PopoverModel& m) { m.showQuickLook(item); })});
    if (!model.pastingIsOff() && item.kind() != ClipKind::secret)
        out.push_back({localized("Copy"), acting([item](PopoverModel& m) { m.copy(item); })});
    if (PopoverModel::canOpen(item))
        out.push_back({PopoverModel::openTitle(item), withActions([item](PopoverActions& a) { a.open(item); })});
    if (PopoverModel::canReveal(item))
        out.push_back({localized("Show in Files"), withActions([item](PopoverActions& a) { a.showInFinder(item); })});
    out.push_back({localized("Delete"), acting([id = item.id](PopoverModel& m) { m.deleteItem(id); })});
    return out;
}

namespace {

QString nameOf(const ItemAccessibilityActions::Action& action) {
    return action.name.isEmpty() ? QAccessibleActionInterface::pressAction() : action.name;
}

}  // namespace

QStringList ItemAccessibilityActions::names(const std::vector<Action>& actions) {
    QStringList names;
    for (const Action& action : actions) names << nameOf(action);
    return names;
}

void ItemAccessibilityActions::perform(const std::vector<Action>& actions, const QString& name) {
    for (const Action& action : actions)
        if (nameOf(action) == name) return action.perform();
}

std::optional<QString> FormatAdjustment::value(PopoverModel& model, const ClipItem& item, bool isSelected) {
    if (!isSelected || model.pickedItems().isActive()) return std::nullopt;
    const std::optional<PasteFormat> format = model.itemFormats().chosen(item);
    if (!format) return std::nullopt;
    return localizedFormat("Format %@", {format->label});
}

void FormatAdjustment::step(PopoverModel& model, const ClipItem& item, int by) {
    model.itemFormats().step(item, by);
}

}  // namespace vanto
