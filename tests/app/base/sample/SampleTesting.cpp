/*
 * Starts at most one Qt application per test process and gives the sample tests their image
 * decoding, output paths and item ages. Asking for an output path also creates its folder.
 */
#include "tests/app/base/sample/SampleTesting.h"

#include <QDir>
#include <QGuiApplication>

namespace vanto::testing {

void ensureApplication() {
    if (qApp) return;
    // QGuiApplication keeps references to argc and argv, so these must live as long as it does.
    static int argc = 1;
    static char name[] = "test_app_sample";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own global objects must outlive it.
    new QGuiApplication(argc, argv);
}

QImage decoded(const Bytes& data) {
    return QImage::fromData(data.data(), static_cast<int>(data.size()));
}

QString savedPath(const QString& name) {
    QDir().mkpath(QStringLiteral(VANTO_SAMPLE_PNG));
    return QStringLiteral(VANTO_SAMPLE_PNG "/%1.png").arg(name);
}

double age(const ClipItem& item, Date now) {
    return now - item.copiedAt;
}

}  // namespace vanto::testing
