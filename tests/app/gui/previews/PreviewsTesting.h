#pragma once

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/gui/previews/QuickLookView.h"
#include "core/store/SymmetricKey.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "tests/app/gui/views/ViewsTesting.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>

namespace vanto::testing {

// Offscreen views with the pinned font, light unless a test asks for dark, and a history over a store file of
// the test's own.
class PreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override;
    void TearDown() override;

    void useDarkAppearance(bool dark);
    // Stores the item with its bytes in the store file, as an earlier session would have.
    void storeInFile(const ClipItem& item, const std::optional<Bytes>& blob);
    // A history over the store file, holding nothing in memory.
    ClipHistory& history();
    // Lets background work and the store finish, and their results reach this thread.
    void settle();
    // Saves the card at scale 1 and 2 (previews-png/<name>@1x.png); returns the scale-1 image.
    QImage saveCard(QuickLookView& view, const QString& name);

    FakeDesktopPreferences preferences;
    ManualTime time;
    QTemporaryDir folder;
    std::optional<TemporaryFiles> temporaryFiles;
    SymmetricKey key = SymmetricKey::random();
    StoreExecutor* executor = nullptr;
    std::unique_ptr<ClipHistory> ownHistory;
};

// A PNG of a plain picture.
Bytes pngOf(QSize size, const QColor& color);

}  // namespace vanto::testing
