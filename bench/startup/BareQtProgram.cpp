// The floor of a program's start: linked to Qt Widgets and D-Bus like vanto, it prints one line and ends, as
// `vanto --help` does.
#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Never true: only so that the libraries are needed, and loaded, as vanto's are.
    if (argc > 1000) {
        QApplication application(argc, argv);
        return QDBusConnection::sessionBus().isConnected() ? QApplication::exec() : 1;
    }
    std::puts("Usage: a program that prints this line");
    return 0;
}
