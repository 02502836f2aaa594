/*
 * Builds a row of capsule chips, one for each paste format in the given order, then a stretch and
 * the hint label. The choice is fixed at construction: tapping a chip only hands its format's id
 * to the callback, and neither the stored id nor a chip's look changes here, so showing another
 * choice takes a new row. An accessibility factory, installed by the first row built, presents the
 * whole row as a combo box.
 */
#include "app/gui/previews/FormatChips.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace vanto {

namespace {

// The row as a picker: its value is the chosen format's id; its options are the chips, each a button.
class ChipsAccessible : public QAccessibleWidget {
public:
    explicit ChipsAccessible(FormatChips* chips) : QAccessibleWidget(chips, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        // The cast holds because the factory below makes this interface only for a FormatChips.
        // The value reported is the format's id, not the label drawn on the chip.
        const auto* chips = static_cast<const FormatChips*>(object());
        if (t == QAccessible::Name) return FormatChips::accessibleTitle();
        if (t == QAccessible::Value) return QString::fromStdString(chips->chosenID());
        return QAccessibleWidget::text(t);
    }
};

// Qt offers objects of all classes to an installed factory, so null is the answer for everything
// but a chip row and leaves those to other factories.
QAccessibleInterface* chipsAccessibleFactory(const QString&, QObject* object) {
    auto* chips = qobject_cast<FormatChips*>(object);
    return chips ? new ChipsAccessible(chips) : nullptr;
}

}  // namespace

// One format: its label on a capsule.
class FormatChips::Chip : public QWidget {
public:
    Chip(const PasteFormat& format, bool isChosen, QWidget* parent)
        : QWidget(parent), m_label(QString::fromStdString(format.label)), m_isChosen(isChosen) {
        const QFontMetricsF metrics(chipFont());
        // Rounded up so that a fraction of a pixel never cuts the label: an advance of 41.3 plus
        // 10 on either side is 61.3, giving a chip 62 wide.
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(m_label) + 2 * chipPadding)), int(chipHeight));
        setAccessibleName(m_label);
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

    // Used for both measuring and painting, so the wider semibold text of a chosen chip is what
    // its fixed width was computed from.
    QFont chipFont() const { return Theme::font(12, m_isChosen ? QFont::DemiBold : QFont::Normal); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_isChosen ? theme.accent() : theme.fill());
        const QRectF capsule(rect());
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(chipFont());
        painter.setPen(m_isChosen ? theme.selectedLabel() : theme.label());
        painter.drawText(capsule, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_isChosen;
};

QString FormatChips::hint() {
    return localized("← → to change");
}

QString FormatChips::accessibleTitle() {
    return localized("Paste format");
}

FormatChips::FormatChips(std::vector<PasteFormat> formats, std::string chosenID,
                         std::function<void(const std::string&)> choose, QWidget* parent)
    : QWidget(parent), m_chosenID(std::move(chosenID)) {
    // A function-local static runs its initialiser once, so building more rows does not install
    // the factory again; the comma expression only supplies a value to store.
    static const bool installed = (QAccessible::installFactory(chipsAccessibleFactory), true);
    Q_UNUSED(installed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, 0, inset, bottomInset);
    row->setSpacing(spacing);
    for (const PasteFormat& format : formats) {
        auto* chip = new Chip(format, format.id == m_chosenID, this);
        // The handler captures its own copies of the callback and the id, because the format list
        // is gone once the constructor returns.
        TapAction::attach(*chip, [choose, id = format.id] {
            if (choose) choose(id);
        });
        row->addWidget(chip, 0, Qt::AlignVCenter);
        m_chips.push_back(chip);
    }
    row->addStretch(1);
    auto* hintLabel = new QLabel(hint(), this);
    hintLabel->setFont(Theme::captionFont());
    QPalette palette = hintLabel->palette();
    palette.setColor(QPalette::WindowText, Theme::current().secondaryLabel());
    hintLabel->setPalette(palette);
    row->addWidget(hintLabel, 0, Qt::AlignVCenter);
}

}  // namespace vanto
