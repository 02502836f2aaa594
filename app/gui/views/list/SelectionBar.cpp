/*
 * Shows how many items are picked, with buttons to clear or paste them, and a line above for the
 * format they share, if they do. The connected model and settings signals lead to refresh, which
 * rereads the state, updates texts, focus and visibility, and then calls fitCount. That chooses
 * one button line or two for the current width, then words the count for the space left.
 * heightForWidth asks the same wrapping question about a width the bar may not have yet, without
 * moving a button.
 */
#include "app/gui/views/list/SelectionBar.h"

#include "app/base/popover/PopoverModel.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/list/FormatBadge.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"
#include "core/settings/KeyNames.h"
#include "core/settings/ReturnShortcut.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr qreal buttonSpacing = 8;
constexpr qreal focusRingRadius = 7;
constexpr qreal focusRingOutset = 3;

QFont countFont() {
    return Theme::font(12, QFont::DemiBold);
}

std::string actionChord(const AppSettings& settings, PasteAction action) {
    return ReturnShortcuts::label(settings.shortcut(action));
}

}  // namespace

// The shared format's badge, framed by the focus ring while the bar's focus rests on it.
class SelectionBar::FormatControl : public QWidget {
public:
    FormatControl(FormatBadge badge, bool isFocused, QWidget* parent)
        : QWidget(parent), m_badge(std::move(badge)), m_isFocused(isFocused) {
        setAccessibleName(FormatBadge::accessibilityLabel());
        setAccessibleDescription(m_badge.label);
        setToolTip(FormatBadge::help());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QSizeF badge = m_badge.badge().sizeHint();
        // Room for the ring on all four sides: a 40 by 16 badge asks for 46 by 22. toSize rounds
        // to the nearest whole number.
        return QSizeF(badge.width() + 2 * focusRingOutset, badge.height() + 2 * focusRingOutset).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const Theme& theme = Theme::current();
        const QRectF frame =
            QRectF(rect()).adjusted(focusRingOutset, focusRingOutset, -focusRingOutset, -focusRingOutset);
        m_badge.badge().paint(painter, frame, theme);
        if (!m_isFocused) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.focusRing(), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its path, so moving the path in by 1 keeps the whole stroke
        // inside the widget. It covers 0 to 2 from the edge, which leaves 1 before the badge at 3.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), focusRingRadius, focusRingRadius);
    }

private:
    FormatBadge m_badge;
    bool m_isFocused;
};

// The action the settings give to returnKey, or original when they give it none.
PasteAction SelectionBar::pasteAllAction(const AppSettings& settings) {
    return settings.pasteAction(ReturnShortcut::returnKey).value_or(PasteAction::original);
}

QString SelectionBar::inOrderHelp(const AppSettings& settings) {
    return QString::fromStdString(
        KeyNames::inSentence(localizedFormat("Paste in Order (%@): pastes the first, then the next on each ⌘V",
                                             {actionChord(settings, PasteAction::inOrder)})
                                 .toStdString()));
}

QString SelectionBar::pasteAllHelp(const AppSettings& settings) {
    return localizedFormat("%@ pastes them all at once. %@ joins them as plain text.",
                           {actionChord(settings, PasteAction::original), actionChord(settings, PasteAction::plain)});
}

std::optional<QString> SelectionBar::formatLineText(PopoverModel& model) {
    const std::optional<FormatFamily> family = model.sharedFamily();
    // Both are required: refresh dereferences sharedFormatLabel once this returns a line, without
    // checking it again.
    if (!family || !model.sharedFormatLabel()) return std::nullopt;
    const auto count = static_cast<long long>(model.pickedItems().selection().count());
    return localizedFormat("%@ will paste as", {FormatFamilies::count(*family, count)});
}

QString SelectionBar::countText(long long count, bool showsShortcutHints, qreal availableWidth) {
    // With shortcut hints on, the count is a bare number at any width. Otherwise the phrase stays
    // while it fits: one 70 wide shows at 70 available and gives way to the number at 69.
    if (!showsShortcutHints) {
        const QString long_ = localizedFormat("%lld selected", {}, {count});
        if (QFontMetricsF(countFont()).horizontalAdvance(long_) <= availableWidth) return long_;
    }
    return QString::number(count);
}

// The bar and its button callbacks keep references to the model, which has to outlive them.
SelectionBar::SelectionBar(PopoverModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(Theme::contentInset), 6, 6, 6);
    column->setSpacing(int(lineSpacing));

    m_formatRow = new QWidget(this);
    auto* formatRow = new QHBoxLayout(m_formatRow);
    formatRow->setContentsMargins(0, 0, 2, 0);
    m_formatText = new TextBlock({}, Theme::captionFont(), TextBlock::Fit::elides, m_formatRow);
    m_formatText->setTone(TextBlock::Tone::secondaryLabel);
    formatRow->addWidget(m_formatText, 1, Qt::AlignVCenter);
    column->addWidget(m_formatRow);

    // The buttons' focus rings lie outside them: the gaps are measured between the buttons themselves.
    constexpr int ring = int(PopoverButton::focusRingMargin);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // The negative margin lets the last button's ring reach into the column's right margin, so the
    // button itself ends 6 from the bar's edge.
    buttons->setContentsMargins(0, 0, -ring, 0);
    m_count = new TextBlock({}, countFont(), TextBlock::Fit::natural, this);
    buttons->addWidget(m_count, 0, Qt::AlignVCenter);
    buttons->addSpacing(int(buttonSpacing));
    buttons->addStretch(1);
    buttons->addSpacing(int(buttonSpacing) - ring);
    m_clear = new PopoverButton(
        QStringLiteral("✕"), [&model] { model.pickedItems().clear(); }, this);
    m_clear->setHelp(localized("Clear the selection (Esc)"));
    m_clear->setAccessibleName(localized("Clear selection"));
    m_inOrder = new PopoverButton(
        localized("In Order"), [&model] { model.activateSelection(PasteAction::inOrder); }, this);
    m_pasteAll = new PopoverButton(
        localized("Paste All"), [&model] { model.activateSelection(pasteAllAction(model.settings())); }, this);
    m_pasteAll->setProminent(true);
    m_group = new QHBoxLayout;
    // Each neighbour brings its ring r into the gap: r + (8 - 2r) + r = 8 between the buttons
    // themselves.
    m_group->setSpacing(int(buttonSpacing) - 2 * ring);
    for (PopoverButton* button : {m_clear, m_inOrder, m_pasteAll}) {
        // Fixed keeps the buttons at their size hints, the widths takenBy reckons with.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_group->addWidget(button, 0, Qt::AlignVCenter);
    }
    buttons->addLayout(m_group);
    column->addLayout(buttons);
    // In Order and Paste All move here when the line is too narrow for them with their keys.
    m_secondRow = new QHBoxLayout;
    m_secondRow->setContentsMargins(0, 0, 0, 0);
    m_secondRow->setSpacing(int(buttonSpacing) - 2 * ring);
    m_secondRow->addStretch(1);
    column->addLayout(m_secondRow);

    for (auto signal : {&PopoverModel::heldKeyChanged, &PopoverModel::pastingIsOffChanged})
        connect(&model, signal, this, &SelectionBar::refresh);
    for (auto signal : {&PickedItems::selectionChanged, &PickedItems::barFocusChanged})
        connect(&model.pickedItems(), signal, this, &SelectionBar::refresh);
    connect(&model.itemFormats(), &ItemFormats::choicesChanged, this, &SelectionBar::refresh);
    connect(&model.settings(), &AppSettings::pasteKeysChanged, this, &SelectionBar::refresh);
    refresh();
}

void SelectionBar::refresh() {
    const AppSettings& settings = m_model.settings();
    const SelectionBarControl focus = m_model.pickedItems().barFocus();
    const bool hints = m_model.showsShortcutHints();
    const auto count = static_cast<long long>(m_model.pickedItems().selection().count());
    setAccessibleName(localizedFormat("%lld items selected", {}, {count}));

    const std::optional<QString> line = formatLineText(m_model);
    m_formatRow->setVisible(line.has_value());
    // The control takes its badge only when built, so it is made anew here. Deleting a widget also
    // removes it from its layout. The pointer is cleared because a selection without a shared
    // format builds no control, and the next refresh deletes again.
    delete m_formatControl;
    m_formatControl = nullptr;
    if (line) {
        m_formatText->setText(*line);
        const FormatBadge badge{QString::fromStdString(*m_model.sharedFormatLabel()), false,
                                focus == SelectionBarControl::format};
        m_formatControl = new FormatControl(badge, badge.vertical, m_formatRow);
        m_formatRow->layout()->addWidget(m_formatControl);
    }

    m_count->setToolTip(localizedFormat("%lld selected", {}, {count}));
    m_clear->setFocused(focus == SelectionBarControl::clear);
    const bool pastingOff = m_model.pastingIsOff();
    // Set before fitCount runs: takenBy leaves hidden buttons out, so the room of In Order then
    // goes to the count.
    m_inOrder->setVisible(!pastingOff);
    m_inOrder->setShortcut(QString::fromStdString(actionChord(settings, PasteAction::inOrder)), hints);
    m_inOrder->setFocused(focus == SelectionBarControl::inOrder);
    m_inOrder->setHelp(inOrderHelp(settings));
    m_pasteAll->setTitle(pastingOff ? localized("Copy All") : localized("Paste All"));
    m_pasteAll->setShortcut(QString::fromStdString(actionChord(settings, PasteAction::original)), hints);
    m_pasteAll->setFocused(focus == SelectionBarControl::pasteAll);
    m_pasteAll->setHelp(pasteAllHelp(settings));
    // Comes after the titles, shortcuts and visibility above, which can change the widths it
    // measures. Wrapping may have changed the bar's height, which updateGeometry reports to the
    // parent layout.
    fitCount();
    updateGeometry();
    update();
}

// The margins, the gaps on either side of the spacer and the given buttons with the gaps between them.
qreal SelectionBar::takenBy(std::initializer_list<PopoverButton*> shown) {
    const qreal ring = PopoverButton::focusRingMargin;
    // The ring terms cancel out, which leaves contentInset + 6 + 16 - 8 = contentInset + 14. The
    // part in brackets takes back one gap, since the loop adds a gap for each shown button
    // although three buttons have only two between them.
    qreal taken = Theme::contentInset + 6 - ring + 2 * buttonSpacing - ring - (buttonSpacing - 2 * ring);
    for (PopoverButton* button : shown)
        if (!button->isHidden()) taken += button->sizeHint().width() + buttonSpacing - 2 * ring;
    return taken;
}

bool SelectionBar::wrapsAt(int width) const {
    const auto count = static_cast<long long>(m_model.pickedItems().selection().count());
    const qreal number = QFontMetricsF(countFont()).horizontalAdvance(QString::number(count));
    // Measured as if the shown buttons all stood on the first line, so the answer does not depend
    // on the present arrangement and cannot flip back and forth. The bare number is the least the
    // count needs: with 300 taken and a number 20 wide, 320 stays on one line and 319 wraps.
    return width - takenBy({m_clear, m_inOrder, m_pasteAll}) < number;
}

void SelectionBar::arrange(bool wrapped) {
    if (wrapped == m_isWrapped) return;
    m_isWrapped = wrapped;
    QHBoxLayout* to = wrapped ? m_secondRow : m_group;
    // Adding a widget to a layout takes it out of the one it was in. In Order goes first, which
    // keeps it before Paste All in either row.
    for (PopoverButton* button : {m_inOrder, m_pasteAll}) to->addWidget(button, 0, Qt::AlignVCenter);
}

void SelectionBar::fitCount() {
    // The arrangement is settled first: when wrapped, only Clear shares the line with the count,
    // which leaves more room for the phrase.
    arrange(wrapsAt(width()));
    const qreal taken = m_isWrapped ? takenBy({m_clear}) : takenBy({m_clear, m_inOrder, m_pasteAll});
    const bool hints = m_model.showsShortcutHints();
    const auto count = static_cast<long long>(m_model.pickedItems().selection().count());
    m_count->setText(countText(count, hints, width() - taken));
}

int SelectionBar::heightForWidth(int width) const {
    int height = layout()->totalHeightForWidth(width);
    // A box layout answers -1 when nothing in it has a height that depends on width; the size hint
    // then stands in.
    if (height <= 0) height = sizeHint().height();
    // Measured as arranged now; the arrangement this width will have differs by the second line.
    const int secondLine = m_pasteAll->sizeHint().height() + int(lineSpacing);
    // Wrapped now but not at the asked width takes the second line off; the opposite case adds it.
    if (wrapsAt(width) != m_isWrapped) height += m_isWrapped ? -secondLine : secondLine;
    return height;
}

void SelectionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitCount();
}

void SelectionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::current().fill());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace vanto
