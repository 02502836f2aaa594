/*
 * Draws one line of the list from a look worked out of its item and the model's state, and turns
 * pointer and assistive input into calls on the model. Both set() and rebind() go through
 * evaluate(), which compares the item, look and label with what the row holds and updates badge,
 * animations, geometry and painting when something differs. Sizes and positions are computed on
 * demand from m_look and the widget's width, so m_look has to be in place before they are asked
 * for. evaluate() dereferences the model: after setModel(nullptr), a live model must be set before
 * either call.
 */
#include "app/gui/views/list/ItemRow.h"

#include "app/base/popover/PopoverModel.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/item/ItemAccessibilityActions.h"
#include "app/gui/views/item/RowIcon.h"
#include "app/gui/views/list/RowBadgeElement.h"
#include "app/gui/views/parts/KeyHint.h"
#include "core/search/SearchHighlight.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vanto {

namespace {

// One element for assistive technology: the row's text, a button (selected when it is), its actions, and the
// chosen format as an adjustable value on the selected row. Its one child, while there is one, is its badge's
// element.
class ItemRowAccessible : public QAccessibleWidget {
public:
    explicit ItemRowAccessible(ItemRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

    // An empty value stands for "no adjustable format" in this class: actionNames() and doAction()
    // test for it too, so the three must keep the same meaning.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return row()->look().accessibilityText;
        if (kind == QAccessible::Value) return row()->accessibleValue();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }
    int childCount() const override { return row()->badgeElement() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QWidget* element = row()->badgeElement();
        return index == 0 && element ? QAccessible::queryAccessibleInterface(element) : nullptr;
    }
    // The object is tested for null first: a child without an object would otherwise equal a
    // missing badge element and be reported as child 0.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() && child->object() == row()->badgeElement() ? 0 : -1;
    }

    // The two stepping actions are offered just while there is a format value, after the item's
    // own actions.
    QStringList actionNames() const override {
        QStringList names = ItemAccessibilityActions::names(actions());
        if (!row()->accessibleValue().isEmpty()) names << increaseAction() << decreaseAction();
        return names;
    }
    // Increase steps the format by 1 and decrease by -1. The value is checked again here because
    // the selection may have moved since the names were read; a step that no longer applies is
    // dropped instead of reaching the item's actions.
    void doAction(const QString& name) override {
        if (name == increaseAction() || name == decreaseAction()) {
            if (!row()->accessibleValue().isEmpty()) row()->stepFormat(name == increaseAction() ? 1 : -1);
            return;
        }
        ItemAccessibilityActions::perform(actions(), name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ItemRow* row() const { return static_cast<ItemRow*>(widget()); }
    std::vector<ItemAccessibilityActions::Action> actions() const { return row()->accessibilityActions(); }
};

// Null for other objects lets Qt go on to the next installed factory.
QAccessibleInterface* rowAccessible(const QString&, QObject* object) {
    if (auto* row = qobject_cast<ItemRow*>(object)) return new ItemRowAccessible(row);
    return nullptr;
}

QColor foregroundColor(ItemRowLook::Foreground foreground, const Theme& theme) {
    switch (foreground) {
        case ItemRowLook::Foreground::selected:
            return theme.selectedLabel();
        case ItemRowLook::Foreground::secondary:
            return theme.secondaryLabel();
        case ItemRowLook::Foreground::label:
            return theme.label();
    }
    return theme.label();
}

}  // namespace

// m_pointer is initialised from *m_model in the header, which works because m_model is declared,
// and so initialised, before it. Although m_itemID is already the item's, the set() at the end
// does full work: neither a revision nor a copy is held yet, so the item cannot count as
// unchanged.
ItemRow::ItemRow(PopoverModel& model, const ClipItem& item, QWidget* parent)
    : QWidget(parent), m_model(&model), m_itemID(item.id), m_bubble(model) {
    // A function-local static runs its initialiser once for the process, however many rows are
    // made, so the factory is not installed again by each row.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)factoryInstalled;
    m_expansion.setDuration(expansionMs);
    m_expansion.setEasingCurve(QEasingCurve::OutQuad);
    m_expansion.setStartValue(0.0);
    m_expansion.setEndValue(1.0);
    // The row's height follows; the list lays its rows out again at each step.
    connect(&m_expansion, &QVariantAnimation::valueChanged, this, [this] {
        updateGeometry();
        emit heightChanging();
    });
    // The last value is sent while the animation still counts as running. By `finished`,
    // isChangingHeight() is false, so the list gets one more pass with the row at rest.
    connect(&m_expansion, &QVariantAnimation::finished, this, [this] {
        updateGeometry();
        emit heightChanging();
    });
    m_heldKeyChange.setDuration(heldKeyMs);
    m_heldKeyChange.setEasingCurve(QEasingCurve::OutQuad);
    m_heldKeyChange.setStartValue(0.0);
    m_heldKeyChange.setEndValue(1.0);
    connect(&m_heldKeyChange, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_heldKeyChange, &QVariantAnimation::finished, this, qOverload<>(&QWidget::update));
    // Move events then arrive with no button down, which the badge's bubble needs to follow the
    // pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    set(item, false, std::nullopt);
}

void ItemRow::set(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason) {
    evaluate(item, isSelected, matchReason, true);
}

// A row without a revision is not looked up at all, even if the model lists its id: it holds its
// own copy, or awaits a rebind after setModel().
const ClipItem* ItemRow::listedItem() const {
    return m_revision && m_model ? m_model->find(m_itemID) : nullptr;
}

void ItemRow::setModel(PopoverModel* model) {
    m_model = model;
    m_bubble.setModel(model);
    m_pointer.setModel(model);
    // What it holds of the former model's items is read again once it is rebound.
    m_revision.reset();
}

const ClipItem& ItemRow::item() const {
    if (m_unlistedItem) return *m_unlistedItem;
    if (const ClipItem* listed = listedItem()) return *listed;
    // Its item left the history this turn; the list lets go of the row on the next.
    static const ClipItem gone;
    return gone;
}

// The caller must pass the model's own object for a listed item: identity is tested by address, so
// a copy with the same id is treated as unlisted, compared whole and stored whole.
void ItemRow::evaluate(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason, bool moves) {
    const bool increasedContrast = ViewEnvironment::shared().appearance().increasedContrast;
    const ItemRowLook::Inputs inputs =
        ItemRowLook::Inputs::read(*m_model, item, isSelected, matchReason, increasedContrast);
    // Working a look out reads the item's title: a row whose item and context are as they were keeps its look. The
    // item the history lists is the same while its revision is, whatever its size.
    const std::optional<std::int64_t> revision =
        m_model->find(item.id) == &item ? std::optional(m_model->revision(item.id)) : std::nullopt;
    // A listed item is the same when its revision is: 7 held and 7 read is unchanged, 7 held and 8
    // read is not. An item that passes from listed to unlisted, or back, counts as changed even
    // with equal contents, because what the row stores has to switch too.
    const bool sameItem = item.id == m_itemID && (revision ? revision == m_revision
                                                           : !m_revision && m_unlistedItem && item == *m_unlistedItem);
    // An unset context equals nothing, so clearing m_lookContext is enough to force a new look.
    const bool lookHolds = sameItem && m_lookContext == static_cast<const ItemRowLook::Context&>(inputs);
    ItemRowLook look = lookHolds ? m_look : ItemRowLook::of(inputs);
    m_lookContext = inputs;
    // Runs before the early return because its answer is one of the conditions: the search text
    // can change the label while the look stays equal.
    const bool labelChanged = m_label.set(look.label, m_model->searchText(), labelStyle(look));
    // Most rows of a list that changed are as they were: they keep their lines and are not painted again.
    if (!labelChanged && sameItem && look == m_look && isSelected == m_isSelected && matchReason == m_matchReason) {
        // animateChanges() is skipped on this path, so the held key is recorded here. Otherwise a
        // later, unrelated change would be taken for the key's and start its animation.
        m_heldKey = m_model->heldKey();
        return;
    }
    m_itemID = item.id;
    // From here on either the revision or the copy is set, not both: item() prefers the copy, so
    // one left behind would hide the listed item.
    m_revision = revision;
    if (revision)
        m_unlistedItem.reset();
    else
        m_unlistedItem = item;
    m_isSelected = isSelected;
    m_matchReason = matchReason;
    // The former look is kept for animateChanges() to compare with, while badgeRect() and the
    // other geometry below already read the new one.
    const ItemRowLook before = std::exchange(m_look, std::move(look));
    // The height as laid out now, which may be partway through an animation.
    const int heightBefore = height();
    m_bubble.setContent(ItemRowRules::bubbleContent(m_look.badge));
    followBadgeElement();
    // Setting a help tag tells the widget even when it is the same.
    if (toolTip() != m_look.expiryHelp) setToolTip(m_look.expiryHelp);
    animateChanges(before, heightBefore, moves);
    updateGeometry();
    update();
}

// The label is not cleared, so a row given its former item again can keep the lines it laid out.
// Clearing m_look and its context makes evaluate() work the look out anew.
void ItemRow::rebind(const ClipItem& item, bool isSelected, std::optional<MatchReason> matchReason) {
    // Nothing of the former item carries over: no hover, press, bubble or change in motion.
    m_isHovered = false;
    m_bubble.pointerLeft();
    m_pointer.reset();
    m_expansion.stop();
    m_heldKeyChange.stop();
    m_hintBefore.reset();
    m_badgeOpacityBefore = 1;
    m_look = {};
    m_lookContext.reset();
    m_heldKey = m_model->heldKey();
    evaluate(item, isSelected, matchReason, false);
    // The event is built just when assistive technology listens. It is needed because the widget
    // stays the same object while its text becomes another item's.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

// The selected text row opens and closes in 0.15 s; the held key's hint and the badges it dims change in 0.12 s.
// Neither moves with reduced motion, before the row is on screen, nor when the row was just made another item's.
void ItemRow::animateChanges(const ItemRowLook& before, int heightBefore, bool moves) {
    const std::optional<PopoverModel::HeldKey> heldKey = m_model->heldKey();
    // Exchanged ahead of the early return, so that a key change seen while the row may not move is
    // not animated later.
    const bool heldKeyChanged = std::exchange(m_heldKey, heldKey) != heldKey;
    // Stopping both puts the row at its end state at once, since heightForWidth() and
    // heldKeyProgress() use the final values when nothing runs.
    if (!moves || ViewEnvironment::shared().appearance().reducedMotion || !isVisible()) {
        m_expansion.stop();
        m_heldKeyChange.stop();
        return;
    }
    if (before.isExpanded != m_look.isExpanded) {
        m_expansion.stop();
        // Starting from the height on screen lets a row turn round midway: one that has opened to
        // 50 of 80 closes from 50, without a jump to 80.
        m_expansionFrom = heightBefore;
        m_expansion.start();
    }
    if (heldKeyChanged && (before.keyHint != m_look.keyHint || before.badgeOpacity != m_look.badgeOpacity)) {
        m_badgeOpacityBefore = shownBadgeOpacity();
        m_hintBefore = before.keyHint;
        m_heldKeyChange.stop();
        m_heldKeyChange.start();
    }
}

// At rest the progress is 1 and not the animation's stored value, which would be 0 before the
// first run or partial after a stop.
qreal ItemRow::heldKeyProgress() const {
    return m_heldKeyChange.state() == QAbstractAnimation::Running ? m_heldKeyChange.currentValue().toReal() : 1;
}

qreal ItemRow::shownBadgeOpacity() const {
    const qreal progress = heldKeyProgress();
    return m_badgeOpacityBefore + (m_look.badgeOpacity - m_badgeOpacityBefore) * progress;
}

RowLabel::Style ItemRow::labelStyle(const ItemRowLook& look) {
    QFont font = look.isMonospaced ? Theme::monoFont() : Theme::rowFont();
    QFont emphasis = font;
    // Monospaced text is emphasised with full bold, other text with demi-bold; both start from the
    // label's own font, so family and size agree.
    emphasis.setWeight(look.isMonospaced ? QFont::Bold : QFont::DemiBold);
    return {font, emphasis, look.lineLimit, look.truncation, look.kept};
}

// Measures with the same fonts that paintBadge() draws with; changing one without the other would
// clip or misplace the badge. The last branch takes the alternatives that offer badge().
QSizeF ItemRow::badgeSize() const {
    return std::visit(
        [](const auto& badge) -> QSizeF {
            using B = std::decay_t<decltype(badge)>;
            if constexpr (std::is_same_v<B, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<B, ItemRowLook::PickNumber>)
                return pickBadgeSize(badge.number);
            else if constexpr (std::is_same_v<B, ItemRowLook::Note>)
                return {QFontMetricsF(Theme::captionFont()).horizontalAdvance(badge.text),
                        QFontMetricsF(Theme::captionFont()).height()};
            else
                return badge.badge().sizeHint();
        },
        m_look.badge);
}

QFont ItemRow::pickFont() {
    return Theme::font(11, QFont::Bold);
}

// One digit fits the circle; more widen it into a capsule, so that "10" and "11" keep a margin inside it.
QSizeF ItemRow::pickBadgeSize(std::size_t number) {
    const qreal text = QFontMetricsF(pickFont()).horizontalAdvance(QLocale().toString(qulonglong(number)));
    // Text 7 wide needs 7 + 8 = 15, so the circle's 18 wins. Text 13.2 wide rounds up to 14 and
    // gives a capsule of 14 + 8 = 22 by 18.
    return {std::max(pickCircle, std::ceil(text) + 2 * pickMargin), pickCircle};
}

// What remains after the icon and the gaps: without a badge 22 + 10 + 6 = 38 and the content inset
// go, and a badge 20 wide takes 26 more. The gap before a badge is charged just when there is one,
// and a very narrow row yields 0, not a negative width.
qreal ItemRow::labelWidth(qreal width) const {
    const qreal badge = badgeSize().width();
    return std::max<qreal>(0, width - Theme::contentInset - iconWidth - iconSpacing -
                                  (badge > 0 ? badgeSpacing + badge : 0) - trailingPadding);
}

// The target is worked out at each call, so a width change during the animation still ends at the
// right height. From 34 to 74, half way gives 34 + 40 × 0.5 = 54.
int ItemRow::heightForWidth(int width) const {
    const int target = targetHeight(width);
    if (m_expansion.state() != QAbstractAnimation::Running) return target;
    const qreal progress = m_expansion.currentValue().toReal();
    return int(std::round(m_expansionFrom + (target - m_expansionFrom) * progress));
}

int ItemRow::targetHeight(int width) const {
    if (!m_look.isMultiLine()) return int(Theme::rowHeight);
    // The icon sets a minimum for the content. A label 50.5 high gives 50.5 + 14 = 64.5, rounded
    // up to 65 so that its last line is not cut, and never less than the usual row height.
    const qreal content = std::max(iconHeight, m_label.height(labelWidth(width)));
    return int(std::ceil(std::max<qreal>(Theme::rowHeight, content + 2 * multiLinePadding)));
}

QSize ItemRow::sizeHint() const {
    const int width = 276;
    return {width, heightForWidth(width)};
}

QStringList ItemRow::shownLines() {
    return m_label.shownLines(labelWidth(width()));
}

QRectF ItemRow::badgeRect() const {
    const QSizeF size = badgeSize();
    // A badge with no width, such as a note with empty text, counts as none, in line with
    // labelWidth(), which then reserves no room for it.
    if (size.isEmpty()) return {};
    const qreal right = width() - trailingPadding;
    // The badge is centred in a row-high frame, at the top of a multi-line row.
    const qreal frameTop = m_look.isMultiLine() ? 0 : (height() - Theme::rowHeight) / 2;
    return {right - size.width(), frameTop + (Theme::rowHeight - size.height()) / 2, size.width(), size.height()};
}

QRectF ItemRow::keyHintRect() const {
    if (!m_look.keyHint) return {};
    return hintRect(KeyHint{*m_look.keyHint, m_isSelected});
}

// Takes the hint as a parameter because paintEvent() also places the outgoing one, which m_look no
// longer holds and whose width may differ. The right edge lies 12 before the row's end.
QRectF ItemRow::hintRect(const KeyHint& hint) const {
    const QSizeF size = hint.sizeHint();
    const qreal top = m_look.isMultiLine() ? multiLinePadding : (height() - size.height()) / 2;
    return {width() - trailingPadding - trailingPadding - size.width(), top, size.width(), size.height()};
}

QString ItemRow::accessibleValue() const {
    if (!m_model) return {};
    return FormatAdjustment::value(*m_model, item(), m_isSelected).value_or(QString());
}

void ItemRow::stepFormat(int by) {
    if (m_model) FormatAdjustment::step(*m_model, item(), by);
}

std::vector<ItemAccessibilityActions::Action> ItemRow::accessibilityActions() const {
    if (!m_model) return {};
    return ItemAccessibilityActions::actions(*m_model, item());
}

QWidget* ItemRow::badgeElement() const {
    // isVisibleTo() asks about the element within the row, so the answer does not depend on
    // whether the row itself is on screen.
    return m_badgeElement && m_badgeElement->isVisibleTo(this) ? m_badgeElement : nullptr;
}

// Rows that never need an element never make one. Once made it stays as the row's child and is
// also told when there are no texts.
void ItemRow::followBadgeElement() {
    const std::optional<RowBadgeElement::Texts> texts = RowBadgeElement::texts(m_look.badge);
    if (!texts && !m_badgeElement) return;
    if (!m_badgeElement) m_badgeElement = new RowBadgeElement(this);
    m_badgeElement->follow(texts, badgeRect());
}

void ItemRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The badge is placed from the row's right edge, so its element has to move whenever the width
    // changes.
    followBadgeElement();
}

void ItemRow::paintBadge(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    std::visit(
        [&](const auto& badge) {
            using B = std::decay_t<decltype(badge)>;
            if constexpr (std::is_same_v<B, std::monostate>) {
            } else if constexpr (std::is_same_v<B, ItemRowLook::PickNumber>) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme.selectedLabel());
                // A radius of half the height draws a circle at 18 by 18 and a capsule when the
                // frame is wider.
                painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
                painter.setFont(pickFont());
                painter.setPen(theme.selection());
                painter.drawText(frame, Qt::AlignCenter, QLocale().toString(qlonglong(badge.number)));
            } else if constexpr (std::is_same_v<B, ItemRowLook::Note>) {
                QColor color = m_isSelected ? theme.selectedLabel() : theme.secondaryLabel();
                if (m_isSelected) color.setAlphaF(0.85f);
                painter.setFont(Theme::captionFont());
                painter.setPen(color);
                painter.drawText(frame, Qt::AlignCenter, badge.text);
            } else {
                badge.badge().paint(painter, frame, theme);
            }
        },
        m_look.badge);
}

void ItemRow::paintLabel(QPainter& painter, const QRectF& frame, const Theme& theme) {
    const QColor color = foregroundColor(m_look.foreground, theme);
    if (!m_look.keyHint) {
        painter.setPen(color);
        m_label.paint(painter, frame.topLeft(), frame.width());
        return;
    }
    // The label fades out just before the key hint that covers the row's end.
    const qreal scale = painter.device()->devicePixelRatioF();
    // The layer is in device pixels, with one spare column and three spare rows so that rounding
    // does not cut the text: a frame of 200.4 by 17 at scale 1.5 becomes 302 by 29.
    QImage layer((frame.size() * scale + QSizeF(1, 3)).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is drawn. The fade needs a layer of
        // its own because its composition mode, used on the row directly, would erase the
        // background as well.
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setPen(color);
        m_label.paint(inner, QPointF(0, 0), frame.width());
        // How far the hint reaches into the label's frame. A hint 40 wide beside a badge 24 wide
        // gives 40 - 24 + 6 = 22; in a frame 200 wide the fade then runs from 150 to 178.
        const qreal clear = std::max<qreal>(0, keyHintRect().width() - badgeSize().width() + trailingPadding);
        const qreal fadeEnd = std::max<qreal>(0, frame.width() - clear);
        QLinearGradient gradient(fadeEnd - fadeWidth, 0, fadeEnd, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::transparent);
        // This mode keeps what is drawn in proportion to the gradient's alpha. Outside its two
        // stops the gradient continues their colours, so text before the fade stays whole and text
        // after it vanishes.
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        inner.fillRect(QRectF(QPointF(0, 0), QSizeF(layer.size()) / scale), gradient);
    }
    painter.drawImage(frame.topLeft(), layer);
}

// Painted back to front: the background first, then icon, label and badge, and the key hint last
// because it lies over the label's end and the badge.
void ItemRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Theme theme = Theme::current();
    const QRectF bounds = rect();
    if (m_isSelected || m_isHovered) {
        painter.setPen(Qt::NoPen);
        // Selection wins over hover, so a selected row looks the same under the pointer.
        painter.setBrush(m_isSelected ? theme.selection() : theme.fill());
        painter.drawRoundedRect(bounds, Theme::rowRadius, Theme::rowRadius);
    }

    const bool multiLine = m_look.isMultiLine();
    const qreal iconTop = multiLine ? multiLinePadding : (height() - iconHeight) / 2;
    RowIcon{item(), m_isSelected}.paint(painter, QRectF(Theme::contentInset, iconTop, iconWidth, iconHeight), theme);

    const qreal labelLeft = Theme::contentInset + iconWidth + iconSpacing;
    const qreal width = labelWidth(this->width());
    const qreal labelHeight = m_label.height(width);
    const qreal labelTop = multiLine ? multiLinePadding : (height() - labelHeight) / 2;
    paintLabel(painter, QRectF(labelLeft, labelTop, width, labelHeight), theme);

    if (const QRectF badge = badgeRect(); !badge.isEmpty() && shownBadgeOpacity() > 0) {
        painter.save();
        painter.setOpacity(shownBadgeOpacity());
        paintBadge(painter, badge, theme);
        painter.restore();
    }
    // A hint that changes fades in; one that goes fades out where it was.
    const qreal progress = heldKeyProgress();
    // Old and new hint cross-fade: at progress 0.25 the old one is drawn at 0.75 and the new one
    // at 0.25. An unchanged hint is left out here and drawn in full below, so it does not flicker.
    if (progress < 1 && m_hintBefore && m_hintBefore != m_look.keyHint) {
        const KeyHint going{*m_hintBefore, m_isSelected};
        painter.save();
        painter.setOpacity(1 - progress);
        going.paint(painter, hintRect(going), theme);
        painter.restore();
    }
    if (m_look.keyHint) {
        painter.save();
        if (m_hintBefore != m_look.keyHint) painter.setOpacity(progress);
        KeyHint{*m_look.keyHint, m_isSelected}.paint(painter, keyHintRect(), theme);
        painter.restore();
    }
}

bool ItemRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The format badge explains its arrows, and a badge with a bubble has the bubble alone (a tag would open
        // over it); anywhere else the row's help tag shows.
        const auto* help = static_cast<QHelpEvent*>(event);
        const bool onBadge = badgeRect().contains(help->pos());
        const bool onFormat = onBadge && std::holds_alternative<FormatBadge>(m_look.badge);
        const QString text = onFormat                        ? FormatBadge::help()
                             : onBadge && m_bubble.content() ? QString()
                                                             : m_look.expiryHelp;
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Handled here in each case, also with no text, since QWidget would otherwise show the
        // row's own tooltip over the badge.
        return true;
    }
    return QWidget::event(event);
}

void ItemRow::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    // The position is passed on at once, because a pointer that enters right on the badge and
    // rests there may send no move event.
    m_bubble.pointerMoved(*this, badgeRect(), event->position());
    update();
}

void ItemRow::leaveEvent(QEvent*) {
    m_isHovered = false;
    m_bubble.pointerLeft();
    update();
}

void ItemRow::mousePressEvent(QMouseEvent* event) {
    if (!m_pointer.press(item(), *event)) QWidget::mousePressEvent(event);
}

void ItemRow::mouseMoveEvent(QMouseEvent* event) {
    m_bubble.pointerMoved(*this, badgeRect(), event->position());
    // The bubble above needs just the badge, but a drag needs an item, and the listed one may have
    // left the history before the list drops the row.
    if (hasItem()) m_pointer.move(*this, item(), *event);
}

void ItemRow::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's default handler calls mousePressEvent(), so a double click that is not taken here
    // counts as another press.
    if (!hasItem() || !m_pointer.doubleClick(item(), *event)) QWidget::mouseDoubleClickEvent(event);
}

void ItemRow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is opened at the global position, as it is not placed within the row.
    if (hasItem()) m_pointer.openMenu(item(), event->globalPos());
}

}  // namespace vanto
