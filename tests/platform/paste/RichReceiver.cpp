// A rich-text window that takes pastes (Ctrl+V) and reports each one on standard output as one JSON line: the
// text that arrived, its bold runs and its links. Prints "ready" once it has the keyboard focus.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

class Receiver : public QTextEdit {
protected:
    void insertFromMimeData(const QMimeData* source) override {
        clear();
        QTextEdit::insertFromMimeData(source);
        QJsonArray bold;
        QJsonArray links;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                const QTextCharFormat format = part.fragment().charFormat();
                if (format.fontWeight() >= QFont::Bold) bold.append(part.fragment().text());
                if (format.isAnchor()) links.append(format.anchorHref());
            }
        }
        const QJsonObject report{{"text", toPlainText()}, {"bold", bold}, {"links", links}};
        std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The window's class names the application.
    QCoreApplication::setApplicationName("org.example.RichReceiver");
    QApplication application(argc, argv);
    Receiver window;
    window.setWindowTitle("Rich receiver");
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!window.hasFocus()) return;
        ready.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    ready.start(10);
    return application.exec();
}
