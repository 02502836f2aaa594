// A terminal-like window: it pastes only on Ctrl+Shift+V (Ctrl+V is a control character in a terminal) and
// reports on standard output each paste ("pasted <text>") and each Ctrl+V ("control-v"). Its window class names a
// terminal. Prints "ready" once it has the keyboard focus.

#include "tests/app/base/paste/ReceiverMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

class Terminal : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (event->key() != Qt::Key_V) return;
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            const QString text = QGuiApplication::clipboard()->text();
            insertPlainText(text);
            std::printf("pasted %s\n", text.toUtf8().constData());
        } else if (modifiers == Qt::ControlModifier) {
            std::printf("control-v\n");
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    return vanto::testing::runReceiver<Terminal>(argc, argv, "org.gnome.Terminal", "Terminal receiver");
}
