/*
 * Shows the popover as a search field above a flat list of titles, with the model holding the
 * state. Typed text goes into the model's query, and the model's signals bring it back to refill
 * the field and rebuild the list, so edits made elsewhere show up the same way. An event filter on
 * the window hands over keys typed while the field has no focus.
 */
#include "app/panel/PlainPopoverView.h"

#include "app/popover/PopoverModel.h"
#include "app/views/Texts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr int padding = 12;

}  // namespace

PlainPopoverView::PlainPopoverView(PopoverModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_field(new QLineEdit(this)), m_list(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    m_field->setPlaceholderText(localized("Search"));
    m_field->setAccessibleName(localized("Search clipboard"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_field);
    layout->addWidget(m_list);

    // textEdited fires for the user's edits but not for setText(), so showQuery() can fill the
    // field without sending the query back to the model.
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setQuery(text.toStdString()); });
    connect(&model, &PopoverModel::queryChanged, this, &PlainPopoverView::showQuery);
    connect(&model, &PopoverModel::searchGenerationChanged, this, &PlainPopoverView::showItems);
    connect(&model, &PopoverModel::queryChanged, this, &PlainPopoverView::showItems);
    connect(&model.history(), &ClipHistory::itemsChanged, this, &PlainPopoverView::showItems);
    showQuery();
    showItems();
}

QSize PlainPopoverView::sizeHint() const {
    const PopoverMetrics& metrics = m_model.metrics();
    // The three paddings make 36 pixels: 24 for the top and bottom margins, and 12 left for the
    // gap between field and list.
    return QSize(int(metrics.panelWidth), int(metrics.listHeight) + m_field->sizeHint().height() + 3 * padding);
}

void PlainPopoverView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt keeps one entry per filter object, so showing the view repeatedly doesn't make it see a
    // key twice.
    window()->installEventFilter(this);
}

bool PlainPopoverView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window() || event->type() != QEvent::KeyPress || m_field->hasFocus()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys such as Escape or the arrows carry no printable text, and Ctrl or Meta combinations are
    // shortcuts; both go on to their usual handler.
    if (key->text().isEmpty() || !key->text().front().isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // Focus moves first, so the following keys reach the field directly; this one is delivered by
    // hand, and returning true keeps the window from handling it too.
    m_field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendEvent(m_field, event);
    return true;
}

void PlainPopoverView::showQuery() {
    const QString query = QString::fromStdString(m_model.query());
    // setText() moves the cursor to the end, so an unchanged text is left alone; otherwise typing
    // in the middle of a word would throw the cursor out.
    if (m_field->text() != query) m_field->setText(query);
}

void PlainPopoverView::showItems() {
    m_list->clear();
    const auto layout = m_model.layout();
    std::vector<Uuid> ids = layout->mediaIDs;
    const std::vector<Uuid> rows = layout->rowIDs();
    ids.insert(ids.end(), rows.begin(), rows.end());
    // An id the model no longer resolves to an item is skipped and leaves no empty row.
    for (const Uuid& id : ids)
        if (const std::optional<ClipItem> item = m_model.item(id))
            m_list->addItem(QString::fromStdString(item->title()));
}

}  // namespace vanto
