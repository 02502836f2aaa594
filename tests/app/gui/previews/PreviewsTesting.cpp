/*
 * Prepares and clears what preview tests share: process-wide preferences and palette, and a
 * database in a temporary folder. Items stored ahead and the history opened later use the same
 * file and key, so a test can read back what it stored.
 */
#include "tests/app/gui/previews/PreviewsTesting.h"

#include "app/gui/look/ViewEnvironment.h"
#include "core/store/HistoryStore.h"
#include "core/store/StoreExecutor.h"

#include <QApplication>
#include <QBuffer>
#include <QThreadPool>

namespace vanto::testing {

namespace {

std::filesystem::path databaseIn(const QTemporaryDir& folder) {
    return std::filesystem::path(folder.path().toStdString()) / "History.sqlite";
}

}  // namespace

void PreviewTest::SetUp() {
    ViewEnvironment::shared().setPreferences(&preferences);
    QApplication::setPalette(lightTheme().palette());
    temporaryFiles.emplace(time, std::filesystem::path(folder.path().toStdString()) / "temporary");
}

void PreviewTest::TearDown() {
    // `executor` is not cleared here; the check of `ownHistory` in `settle()` keeps it from being
    // used after this.
    ownHistory.reset();
    settle();
    ViewEnvironment::shared().setPreferences(nullptr);
    QApplication::setPalette(QPalette());
}

void PreviewTest::useDarkAppearance(bool dark) {
    preferences.setDark(dark);
    QApplication::setPalette(dark ? darkTheme().palette() : lightTheme().palette());
}

void PreviewTest::storeInFile(const ClipItem& item, const std::optional<Bytes>& blob) {
    // The store is a temporary, gone once the item is saved, before `history()` opens the file.
    HistoryStore(databaseIn(folder), key).save(item, blob);
}

ClipHistory& PreviewTest::history() {
    if (!ownHistory) {
        auto store = std::make_unique<StoreExecutor>(std::make_unique<HistoryStore>(databaseIn(folder), key));
        // Kept before the move hands ownership to the history; `settle()` needs it to drain the
        // store.
        executor = store.get();
        ownHistory = std::make_unique<ClipHistory>(time, time, *temporaryFiles, std::move(store));
    }
    return *ownHistory;
}

void PreviewTest::settle() {
    // Each round lets one more link of a chain of store calls and background jobs through.
    for (int round = 0; round < 6; ++round) {
        // Jobs finish first, then the store, then posted events, whose handlers may start the next
        // round's work.
        QThreadPool::globalInstance()->waitForDone();
        if (executor && ownHistory) executor->drain();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage PreviewTest::saveCard(QuickLookView& view, const QString& name) {
    view.show();
    // Without this the pictures could miss content that loads in the background.
    settle();
    const QImage one = render(view, 1);
    save(one, name + QStringLiteral("@1x"));
    save(render(view, 2), name + QStringLiteral("@2x"));
    return one;
}

Bytes pngOf(QSize size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

}  // namespace vanto::testing
