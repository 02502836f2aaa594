#pragma once

#include <QScrollArea>

namespace vanto {

// The frame of one settings pane: it scrolls, with its scroll bar shown, only while the pane is taller than the
// window can be on its screen. The tab controller decides that each time it computes the pane's height.
// Main thread only.
class SettingsPane : public QScrollArea {
    Q_OBJECT

public:
    // Takes ownership of `content`.
    explicit SettingsPane(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return widget(); }
    // The content's height when laid out `width` wide.
    int naturalHeight(int width) const;

    bool needsScrolling() const { return m_needsScrolling; }
    void setNeedsScrolling(bool needs);

signals:
    // The content's layout changed (rows added or shown, a list grown): its natural height may differ now.
    void contentLayoutChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool m_needsScrolling = false;
};

}  // namespace vanto
