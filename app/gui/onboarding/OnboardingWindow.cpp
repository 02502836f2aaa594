#include "app/gui/onboarding/OnboardingWindow.h"

#include "app/base/words/Texts.h"
#include "app/gui/onboarding/OnboardingView.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace vanto {

OnboardingWindow::OnboardingWindow(OnboardingView* view, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_view(view) {
    setWindowTitle(localized("Welcome to Vanto"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes each page's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(view);
    auto* closing = new QShortcut(QKeySequence::Close, this);
    connect(closing, &QShortcut::activated, this, &QWidget::close);
}

void OnboardingWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

}  // namespace vanto
