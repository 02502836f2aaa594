#pragma once

// The panel's root over a real model and history, offscreen, with reduced motion: opening it at a preset, typing
// into its search field, and pictures of whole panels.
#include "app/gui/look/PanelBackground.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/PopoverView.h"
#include "app/gui/views/search/SearchField.h"
#include "app/gui/views/search/SearchTextField.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace vanto::testing {

class PopoverViewTest : public PopoverTest {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override {
        preferences.setReducedMotion(true);
        ViewEnvironment::shared().setPreferences(&preferences);
    }
    void TearDown() override {
        view.reset();
        ViewEnvironment::shared().setPreferences(nullptr);
    }

    // With the services the status views need, the banner shows as well.
    PopoverView& open(PopoverMetrics metrics = PopoverMetrics::standard(), PopoverView::Services services = {}) {
        Placement placement;
        placement.maxHeight = metrics.maxHeight;
        placement.metrics = metrics;
        model = std::make_unique<PopoverModel>(
            history, settings, placement,
            PopoverModel::Services{time, announcer, runner, time, beeper, otherManagers, temporaryFiles});
        model->setActions(&actions);
        view = std::make_unique<PopoverView>(*model, services);
        view->show();
        QApplication::setActiveWindow(view.get());
        settle();
        return *view;
    }

    // Runs searches and what they post back, then the view's pending layout.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            runner.releaseAll();
            QCoreApplication::processEvents();
        }
    }

    SearchTextField& field() { return view->searchField().textField(); }

    // Key by key; characters beyond ASCII as keys that only carry their text, as an input method sends them.
    void type(const QString& text) {
        for (const QChar* c = text.begin(); c != text.end(); ++c) {
            if (c->unicode() < 0x80) {
                QTest::keyClick(&field(), char(c->unicode()));
                continue;
            }
            const int units = c->isHighSurrogate() ? 2 : 1;
            const QString character(c, units);
            c += units - 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(&field(), &press);
            QApplication::sendEvent(&field(), &release);
        }
        settle();
    }

    void clickField() {
        QTest::mouseClick(&field(), Qt::LeftButton, {}, QPoint(5, field().height() / 2));
        settle();
    }

    // The panel as it appears on screen, on its background with its shadow, at scale 1 and 2.
    void savePanel(const QString& name) {
        settle();
        const qreal margin = 32;
        const QRectF outline(margin, margin, view->width(), view->height());
        const PanelBackground background{PanelShape{}};
        const Theme theme = Theme::current();
        renderAndSave(name, outline.size() + QSizeF(2 * margin, 2 * margin), [&](QPainter& p) {
            background.paintBackground(p, outline, theme);
            view->render(&p, outline.topLeft().toPoint(), {}, QWidget::DrawChildren);
            background.paintBorder(p, outline, theme);
        });
    }

    FakeDesktopPreferences preferences;
    std::unique_ptr<PopoverView> view;
};

}  // namespace vanto::testing
