#pragma once

#include "app/base/popover/InfoBubble.h"
#include "app/base/popover/PopoverMetrics.h"
#include "app/base/popover/PopoverModel.h"
#include "app/gui/views/list/FormatBadge.h"
#include "app/gui/views/list/NotSavedBadge.h"
#include "app/gui/views/list/ProtectedBadge.h"
#include "app/gui/views/list/RowLabel.h"
#include "app/gui/views/list/SmartPasteBadge.h"
#include "core/model/ClipItem.h"
#include "core/search/MatchReason.h"
#include "core/settings/ReturnShortcut.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vanto {

// Everything one evaluation of an item's row decides, as plain values: which text it shows and how many lines,
// which badge or note, the key hint while a modifier is held, the help tag and what a screen reader says. The
// row widget only draws it (with the search hits in the label, which it asks for itself).
struct ItemRowLook {
    enum class Foreground { label, secondary, selected };
    // The item's place among the picked items, in a circle.
    struct PickNumber {
        std::size_t number = 0;
        friend bool operator==(const PickNumber&, const PickNumber&) = default;
    };
    struct Note {
        QString text;
        friend bool operator==(const Note&, const Note&) = default;
    };
    using Badge =
        std::variant<std::monostate, PickNumber, NotSavedBadge, FormatBadge, SmartPasteBadge, ProtectedBadge, Note>;

    // What a row reads of the model and the settings besides its item. The format and smart-paste fields matter only
    // to the selected row while no multi-selection is active, and `Inputs::read` asks the model for them only then.
    struct Context {
        bool isSelected = false;
        std::optional<MatchReason> matchReason;
        bool isMultiSelecting = false;
        // 1-based, in picking order.
        std::optional<std::size_t> pickPosition;
        std::size_t pickCount = 0;
        std::optional<PopoverModel::HeldKey> heldKey;
        std::optional<int> quickPasteNumber;
        // The text of a format the user chose for the item.
        std::optional<std::string> chosenText;
        // The label of the format it will be pasted in: the chosen one, else its first.
        std::optional<std::string> formatLabel;
        std::optional<std::vector<SmartPaste::Fix>> smartPasteFixes;
        std::optional<std::string> destinationName;
        bool pastesPlainTextByDefault = false;
        ReturnShortcut plainShortcut = ReturnShortcut::shift;
        PopoverMetrics metrics;
        bool increasedContrast = false;

        friend bool operator==(const Context&, const Context&) = default;
    };
    struct Inputs : Context {
        const ClipItem& item;

        static Inputs read(PopoverModel& model, const ClipItem& item, bool isSelected,
                           std::optional<MatchReason> matchReason, bool increasedContrast);
    };

    QString label;
    bool isMonospaced = false;
    // Middle for file names (they keep their extension), else the tail.
    Qt::TextElideMode truncation = Qt::ElideRight;
    // The label's characters that are cut last (a masked card's last four).
    RowLabel::Span kept{};
    int lineLimit = 1;
    bool isExpanded = false;
    // Multi-line rows align to the top; single-line rows centre.
    bool isMultiLine() const { return lineLimit >= 2; }
    Badge badge;
    qreal badgeOpacity = 1;
    std::optional<QString> keyHint;
    Foreground foreground = Foreground::label;
    // Empty: no help tag.
    QString expiryHelp;
    QString accessibilityText;

    static ItemRowLook of(const Inputs& inputs);

    friend bool operator==(const ItemRowLook&, const ItemRowLook&) = default;
};

// The rules of a row, one per decision.
namespace ItemRowRules {

// A text or code item without a custom title.
bool isText(const ClipItem& item);
// A selected text row without a multi-selection whose text has a line break or more than 36 characters.
bool isExpanded(const ClipItem& item, bool isSelected, bool isMultiSelecting);
int lineLimit(const ClipItem& item, bool isExpanded, const PopoverMetrics& metrics);
std::optional<QString> note(const ClipItem& item, std::optional<MatchReason> matchReason);
// What the plain paste action does with the item: "Plain text", "With formatting", "Text", "Paths", "Path".
std::optional<QString> plainKeyAction(const ClipItem& item, bool pastesPlainTextByDefault);
std::optional<QString> keyHint(const ItemRowLook::Inputs& inputs);
qreal badgeOpacity(bool isModifierHeld, bool hasKeyHint, bool increasedContrast);
ItemRowLook::Badge badge(const ItemRowLook::Inputs& inputs);
QString expiryHelp(const ClipItem& item);
// For a protected item, what tells two such items apart: a card's last four digits and the blank before them
// (" 4444" of "Card •••• 4444 •••"); for others the end of the label from its last run of bullets, the blank
// before it too. Else none.
RowLabel::Span kept(const ClipItem& item, const QString& label);
QString accessibilityText(const ItemRowLook::Inputs& inputs, const QString& label, const std::optional<QString>& note);

// What the badge's info bubble explains; none for badges without one.
std::optional<InfoBubble::Content> bubbleContent(const ItemRowLook::Badge& badge);

}  // namespace ItemRowRules
}  // namespace vanto
