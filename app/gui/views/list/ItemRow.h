#pragma once

#include "app/base/popover/PopoverModel.h"
#include "app/gui/views/item/ItemAccessibilityActions.h"
#include "app/gui/views/item/ItemPointer.h"
#include "app/gui/views/list/ItemRowLook.h"
#include "app/gui/views/list/RowLabel.h"
#include "app/gui/views/notices/InfoBubbleHover.h"
#include "core/model/ClipItem.h"
#include "core/search/MatchReason.h"

#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace vanto {

class RowBadgeElement;
class Theme;
struct KeyHint;

// One item's line in the panel's list: icon, label with the search hits, a trailing badge or note, and a key hint
// while Ctrl or Shift is held alone. Clicks, double clicks, drags, its menu and assistive technology reach the
// model; keys do not (the panel handles them). Kept by item id, so its hover stays with the item.
class ItemRow : public QWidget {
    Q_OBJECT

public:
    // Leading inset, icon frame and the gaps of the row's parts.
    static constexpr qreal iconWidth = 22;
    static constexpr qreal iconHeight = 20;
    static constexpr qreal iconSpacing = 10;
    static constexpr qreal badgeSpacing = 6;
    static constexpr qreal trailingPadding = 6;
    // Above and below the content of a multi-line row.
    static constexpr qreal multiLinePadding = 7;
    static constexpr qreal fadeWidth = 28;
    static constexpr qreal pickCircle = 18;
    // Between a picked row's number and the edge of its circle or capsule.
    static constexpr qreal pickMargin = 4;
    static constexpr int expansionMs = 150;
    static constexpr int heldKeyMs = 120;

    ItemRow(PopoverModel& model, const ClipItem& item, QWidget* parent = nullptr);

    // Evaluates the row again for the item as it is now.
    void set(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason);
    // Makes the row another item's, as if it were new for it (the list reuses rows whose items it no longer shows).
    void rebind(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason);
    // Follows another model (a new opening's), or none while the panel is closed; the list rebinds it before it
    // shows it again.
    void setModel(PopoverModel* model);
    // The id of the item it was last bound to.
    const Uuid& itemID() const { return m_itemID; }
    // The item as the history lists it now (or as it was given, when the history does not list it).
    const ClipItem& item() const;
    bool isSelected() const { return m_isSelected; }
    const ItemRowLook& look() const { return m_look; }
    bool isHovered() const { return m_isHovered; }
    // The label's lines as drawn at the row's width.
    QStringList shownLines();
    // The spans of the label drawn in the heavier font.
    std::vector<std::pair<int, int>> emphasised() { return m_label.emphasised(); }
    // Where the badge and the key hint sit in the row; empty when it has none.
    QRectF badgeRect() const;
    QRectF keyHintRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // What assistive technology reads and does (the row's accessible interface asks for it).
    QString accessibleValue() const;
    // The badge's own element, when the row shows a badge that explains itself; else null.
    QWidget* badgeElement() const;
    void stepFormat(int by);
    std::vector<ItemAccessibilityActions::Action> accessibilityActions() const;
    // The badge that shows a picked row's place: a circle, widened into a capsule for longer numbers.
    static QSizeF pickBadgeSize(std::size_t number);
    static QFont pickFont();
    // The opening or closing row's height, while it moves.
    bool isChangingHeight() const { return m_expansion.state() == QAbstractAnimation::Running; }
    // How far the held key's hint and dimmed badge have come, 0 to 1; 1 at rest.
    qreal heldKeyProgress() const;

signals:
    // A step of the row's opening or closing: the list lays its rows out again.
    void heightChanging();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static RowLabel::Style labelStyle(const ItemRowLook& look);
    qreal labelWidth(qreal width) const;
    QSizeF badgeSize() const;
    void paintBadge(QPainter& painter, const QRectF& frame, const Theme& theme) const;
    void paintLabel(QPainter& painter, const QRectF& frame, const Theme& theme);
    int targetHeight(int width) const;
    QRectF hintRect(const KeyHint& hint) const;
    // `moves`: changes may be animated (not for a row just made another item's).
    void evaluate(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason, bool moves);
    void animateChanges(const ItemRowLook& before, int heightBefore, bool moves);
    qreal shownBadgeOpacity() const;
    // Puts the badge's element over the badge, made when a badge first needs one.
    void followBadgeElement();

    // The item it was bound to; one the history lists is kept by its id and revision, read through the model when
    // needed, never copied (an item may hold megabytes): another is kept whole.
    const ClipItem* listedItem() const;
    // False once its listed item left the history (the list lets go of the row on its next turn).
    bool hasItem() const { return m_unlistedItem || listedItem(); }

    PopoverModel* m_model;
    Uuid m_itemID;
    std::optional<std::int64_t> m_revision;
    std::optional<ClipItem> m_unlistedItem;
    bool m_isSelected = false;
    std::optional<MatchReason> m_matchReason;
    ItemRowLook m_look;
    // What m_look was worked out from besides the item; none before the first look.
    std::optional<ItemRowLook::Context> m_lookContext;
    mutable RowLabel m_label;
    InfoBubbleHover m_bubble;
    bool m_isHovered = false;
    ItemPointer m_pointer{*m_model};
    RowBadgeElement* m_badgeElement = nullptr;
    QVariantAnimation m_expansion;
    QVariantAnimation m_heldKeyChange;
    std::optional<PopoverModel::HeldKey> m_heldKey;
    int m_expansionFrom = 0;
    qreal m_badgeOpacityBefore = 1;
    std::optional<QString> m_hintBefore;
};

}  // namespace vanto
