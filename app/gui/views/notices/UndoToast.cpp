#include "app/gui/views/notices/UndoToast.h"

#include "app/base/words/ShownText.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"
#include "core/settings/KeyNames.h"
#include "core/settings/SpokenKeys.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vanto {

namespace {

constexpr std::string_view undoKey = "⌘Z";

// An item's title between the quotes the model puts around it, set apart from the sentence as a bidirectional
// isolate: a right-to-left title keeps its own direction inside the quotes, so its punctuation and the quotes
// stay on their sides. Other names (a count of items) are left as they are.
QString isolatingQuotedTitle(const QString& name) {
    const QString quoted = localizedFormat("“%@”", {"\x01"});
    const auto marker = quoted.indexOf(QChar(1));
    const QString open = quoted.left(marker);
    const QString close = quoted.mid(marker + 1);
    if (name.size() < open.size() + close.size() || !name.startsWith(open) || !name.endsWith(close)) return name;
    const QString title = name.mid(open.size(), name.size() - open.size() - close.size());
    return open + QChar(0x2068) + title + QChar(0x2069) + close;
}

}  // namespace

QString UndoToast::title(const QString& name) {
    return localizedFormat("Deleted %@", {labelBudget.shown(isolatingQuotedTitle(name).toStdString())});
}

QString UndoToast::help() {
    return localizedFormat("Undo (%@)", {SpokenKeys::text(undoKey)});
}

UndoToast::UndoToast(const QString& name, bool showsShortcut, std::function<void()> undo, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(10);
    m_title = new TextBlock(title(name), Theme::font(12), TextBlock::Fit::elides, this);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    m_button = new PopoverButton(localized("Undo"), std::move(undo), this);
    m_button->setShortcut(QString::fromStdString(KeyNames::fromGlyphs(undoKey)), showsShortcut);
    m_button->setHelp(help());
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
}

void UndoToast::setShowsShortcut(bool showsShortcut) {
    m_button->setShortcut(QString::fromStdString(KeyNames::fromGlyphs(undoKey)), showsShortcut);
}

void UndoToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::current().fill());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace vanto
