/*
 * Stacks a divider, a title and item rows from top to bottom, leaving out a hidden divider or
 * title together with its gap. set only changes the contents; layOut has to run afterwards, since
 * a resize event does not come when the size stays the same. heightForWidth adds up the parts that
 * layOut places, so the two must change together. The title label carries a property by which an
 * accessibility factory recognises it as a heading.
 */
#include "app/gui/views/list/SectionView.h"

#include "app/gui/look/Theme.h"
#include "app/gui/views/list/ItemRow.h"
#include "app/gui/views/list/SectionDivider.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <cmath>

namespace vanto {

namespace {

constexpr const char* headingProperty = "vantoSectionTitle";

// A section's title is a heading for assistive technology, so that a screen reader can jump between sections.
QAccessibleInterface* titleAccessible(const QString& className, QObject* object) {
    auto* label = className == QLatin1String("QLabel") ? qobject_cast<QLabel*>(object) : nullptr;
    // Null leaves the object to the other factories, so labels without the property keep their
    // usual role.
    if (!label || !label->property(headingProperty).toBool()) return nullptr;
    return new QAccessibleWidget(label, QAccessible::Heading);
}

}  // namespace

SectionView::SectionView(QWidget* parent)
    : QWidget(parent), m_divider(new SectionDivider(false, this)), m_title(new QLabel(this)) {
    // The static installs the factory once per process, however many sections are built.
    static const bool factoryInstalled = (QAccessible::installFactory(titleAccessible), true);
    Q_UNUSED(factoryInstalled);
    m_title->setProperty(headingProperty, true);
    m_title->setFont(Theme::font(11, QFont::DemiBold));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Theme::current().secondaryLabel());
    m_title->setPalette(palette);
    m_title->setContentsMargins(int(Theme::contentInset), int(titleTop), int(Theme::contentInset), int(titleBottom));
    m_title->setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SectionView::set(const PopoverSection& section, bool isFirst, bool showsDivider, std::vector<ItemRow*> rows) {
    m_divider->setIsFirst(isFirst);
    m_divider->setVisible(showsDivider);
    m_title->setVisible(section.title.has_value());
    m_title->setText(QString::fromStdString(section.title.value_or("")));
    m_title->setAccessibleName(m_title->text());
    m_rows = std::move(rows);
    for (ItemRow* row : m_rows) {
        if (row->parentWidget() != this) row->setParent(this);
        // setParent hides a widget, so a row that has just moved here has to be shown again.
        row->show();
    }
}

QString SectionView::title() const {
    return m_title->isVisibleTo(this) ? m_title->text() : QString();
}

bool SectionView::showsDivider() const {
    return m_divider->isVisibleTo(this);
}

int SectionView::heightForWidth(int width) const {
    std::vector<int> parts;
    // isVisibleTo looks no further up than this section, so its parts count even before the window
    // is shown.
    if (m_divider->isVisibleTo(this)) parts.push_back(m_divider->height());
    if (m_title->isVisibleTo(this)) parts.push_back(m_title->sizeHint().height());
    for (const ItemRow* row : m_rows) parts.push_back(row->heightForWidth(width));
    int height = 0;
    for (int part : parts) height += part;
    // Gaps lie only between parts: heights 13, 20 and 30 give 63 + 2 = 65. Without the check, a
    // section with no parts would come to -1.
    if (!parts.empty()) height += int(spacing) * int(parts.size() - 1);
    return height;
}

void SectionView::layOut() {
    int y = 0;
    bool first = true;
    const auto place = [&](QWidget* widget, int height) {
        if (!first) y += int(spacing);
        first = false;
        widget->setGeometry(0, y, width(), height);
        y += height;
    };
    if (m_divider->isVisibleTo(this)) place(m_divider, m_divider->height());
    if (m_title->isVisibleTo(this)) place(m_title, m_title->sizeHint().height());
    for (ItemRow* row : m_rows) place(row, row->heightForWidth(width()));
}

void SectionView::resizeEvent(QResizeEvent*) {
    layOut();
}

}  // namespace vanto
