#pragma once

#include "app/paste/PasteQueueState.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vanto {

// The Paste-in-Order panel's plain content until its full view exists: the progress line and a Stop button. The
// panel moves when dragged by it.
class PasteQueueProgressView : public QWidget {
    Q_OBJECT

public:
    // `state` must outlive the view; `stop` runs on a click of Stop.
    PasteQueueProgressView(const PasteQueueState& state, std::function<void()> stop, QWidget* parent = nullptr);

    // The progress line: "Pasting in Order · 2 of 5" counting from the next item, or "Done".
    static QString progress(const PasteQueueState& state);
    // The one-line title of a queued item: its replacement text on one line, else a colour as copied, else its
    // title.
    static QString title(const ClipItem& item, const PasteQueueState::TextOverrides& overrides);

    QLabel* progressLabel() const { return m_progress; }
    QPushButton* stopButton() const { return m_stop; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const PasteQueueState& m_state;
    QLabel* m_progress;
    QPushButton* m_stop;
    // The pointer's offset from the window's corner during a drag.
    QPoint m_dragOffset;
};

}  // namespace vanto
