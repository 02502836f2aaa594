/*
 * Shows how far a paste queue has come and offers a button that ends it. The queue state is only
 * read here: its change signals make the label recompute its line, and a click on the button goes
 * out through the callback given at construction. The mouse handlers work as a pair, a press
 * recording where the window was grabbed and later moves placing it from that.
 */
#include "app/paste/PasteQueueProgressView.h"

#include "app/views/Texts.h"
#include "core/model/TextLines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace vanto {

PasteQueueProgressView::PasteQueueProgressView(const PasteQueueState& state, std::function<void()> stop,
                                               QWidget* parent)
    : QWidget(parent), m_state(state), m_progress(new QLabel(this)), m_stop(new QPushButton(localized("Stop"), this)) {
    setAccessibleName(localized("Paste in Order"));
    m_stop->setToolTip(localized("Stop (Esc)"));
    m_stop->setAccessibleName(localized("Stop pasting in order"));
    m_stop->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_progress, 1);
    layout->addWidget(m_stop);
    setFixedWidth(260);
    // The callback is called without a check, so it must not be empty.
    connect(m_stop, &QPushButton::clicked, this, [stop = std::move(stop)] { stop(); });
    // The lambda reads the member, not the constructor's parameter, as it runs long after the
    // constructor has returned. The signals report changes only, hence the direct call below for
    // the first text.
    const auto update = [this] { m_progress->setText(progress(m_state)); };
    connect(&state, &PasteQueueState::sequenceChanged, this, update);
    connect(&state, &PasteQueueState::isDoneChanged, this, update);
    update();
}

QString PasteQueueProgressView::progress(const PasteQueueState& state) {
    if (state.isDone()) return localized("Done");
    const auto& sequence = state.sequence();
    // With 0 of 3 items pasted this reads "1 of 3". The casts matter because %lld expects a long
    // long.
    return localizedFormat(
        "Pasting in Order · %lld of %lld", {},
        {static_cast<long long>(sequence.pastedCount) + 1, static_cast<long long>(sequence.items.size())});
}

QString PasteQueueProgressView::title(const ClipItem& item, const PasteQueueState::TextOverrides& overrides) {
    // The replacement is looked up by the item's id and wins even over a colour.
    if (const auto override = overrides.find(item.id); override != overrides.end())
        return QString::fromStdString(singleLine(override->second));
    if (const ColorValue* color = item.content.asColor()) return QString::fromStdString(color->string(std::nullopt));
    return QString::fromStdString(item.title());
}

void PasteQueueProgressView::mousePressEvent(QMouseEvent* event) {
    // frameGeometry() and move() both count from the outer frame's corner, so the window doesn't
    // jump by its title bar. Grabbed at (500, 300) with the corner at (450, 280), the offset is
    // (50, 20); a pointer at (510, 300) then puts the corner at (460, 280).
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void PasteQueueProgressView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

}  // namespace vanto
