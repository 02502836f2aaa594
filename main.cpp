#include "app/startup/QtTranslation.h"
#include "app/startup/UnixSignals.h"
#include "core/support/Log.h"
#include "platform/linux/QtLogSink.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vanto::QtLogSink::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vanto"));
    QApplication::setDesktopFileName(QStringLiteral("app.vanto.Vanto"));
    QApplication::setQuitOnLastWindowClosed(false);
    vanto::QtTranslation::install();
    vanto::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &vanto::UnixSignals::terminationRequested, &app, &QApplication::quit);
    vanto::Log::info(vanto::Log::Category::app) << "Vanto started";
    return QApplication::exec();
}
