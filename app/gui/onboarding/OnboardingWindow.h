#pragma once

#include <QWidget>

namespace vanto {

class OnboardingView;

// The onboarding window: a small, closable, fixed-size window around the view, sized to the page it shows.
// Ctrl+W closes it, as the close button does.
class OnboardingWindow : public QWidget {
    Q_OBJECT

public:
    // Takes the view.
    explicit OnboardingWindow(OnboardingView* view, QWidget* parent = nullptr);

    OnboardingView* view() const { return m_view; }

signals:
    // The window closed, however it was closed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    OnboardingView* m_view;
};

}  // namespace vanto
