#include "app/startup/UnixSignals.h"
#include "core/support/Log.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vanto::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &vanto::UnixSignals::terminationRequested, &app, &QApplication::quit);
    vanto::Log::info(vanto::Log::Category::app) << "Vanto started";
    return QApplication::exec();
}
