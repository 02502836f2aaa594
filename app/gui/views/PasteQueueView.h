#pragma once

#include "app/base/paste/PasteQueueState.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vanto {

class TextBlock;

// The small floating panel beside a Paste-in-Order run: the progress, the queued items each marked pasted, next
// or waiting, how to go on or stop, and a stop button; "Done" once the last item is pasted. It only reads the
// state and calls `stop`; the queue speaks the progress. The panel moves when dragged by it.
class PasteQueueView : public QWidget {
    Q_OBJECT

public:
    using Status = PasteSequence<ClipItem>::Status;

    static constexpr qreal panelWidth = 260;
    static constexpr qreal rowHeight = 24;
    static constexpr qreal stopSize = 22;

    // The one-line title of a queued item: its replacement text on one line, else a colour as copied (or its
    // hex), else its title. The queue's announcements use it too.
    static QString title(const ClipItem& item, const PasteQueueState::TextOverrides& overrides);
    // "Pasting in Order · 2 of 5", counting from the next item; none once done.
    static std::optional<QString> header(const PasteQueueState& state);
    // Every row is pasted once the run is done, whatever the count says.
    static Status status(const PasteQueueState& state, std::size_t position);
    // "2, title, next".
    static QString rowLabel(std::size_t position, const QString& title, Status status);
    // "Ctrl+V pastes the next · Esc stops", with the key that pastes into the destination.
    static QString hint(const PasteKey& pasteKey);

    // `state` must outlive the view; `stop` runs on a tap of the stop button.
    PasteQueueView(const PasteQueueState& state, std::function<void()> stop, QWidget* parent = nullptr);

    TextBlock& headerText() const { return *m_header; }
    QWidget& doneLabel() const { return *m_done; }
    QWidget& stopButton() const { return *m_stop; }
    TextBlock& hintText() const { return *m_hint; }
    // One per queued item, in order.
    const std::vector<QWidget*>& rows() const { return m_rows; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Row;
    void refresh();

    const PasteQueueState& m_state;
    TextBlock* m_header = nullptr;
    QWidget* m_done = nullptr;
    QWidget* m_stop = nullptr;
    QWidget* m_rowsBox = nullptr;
    std::vector<QWidget*> m_rows;
    TextBlock* m_hint = nullptr;
    // The pointer's offset from the window's corner during a drag.
    QPoint m_dragOffset;
};

}  // namespace vanto
