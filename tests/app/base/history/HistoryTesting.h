#pragma once

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "core/store/HistoryStore.h"
#include "core/store/StoreExecutor.h"
#include "platform/fake/FakeDefaults.h"
#include "tests/support/FakeKeyring.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vanto::testing {

ClipItem textItem(const std::string& text, Date copiedAt);
// A copied picture whose content key is "image:<name>".
ClipItem imageItem(const std::string& name, Date copiedAt);
// A live protected item; its content key is derived from the value, not the value itself.
ClipItem secretItem(const std::string& value, Date copiedAt, std::optional<Date> expiresAt);
ClipHistory::Blob blobOf(const std::string& text);
std::string textOf(const ClipHistory::Blob& blob);
// The titles of the items as listed.
std::vector<std::string> titlesOf(const ClipHistory& history);

// The lines written to the log, for the whole test.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    std::vector<std::string> lines() const;
    int count(const std::string& prefix) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Virtual time, fake defaults, a temporary-files folder and a store file of the test's own; the history under
// test is made by makeHistory().
class HistoryTest : public ::testing::Test {
protected:
    HistoryTest();
    ~HistoryTest() override;

    // A history over the store file (true) or one without a store (false); replaces the current one.
    ClipHistory& makeHistory(bool withStore);
    std::unique_ptr<StoreExecutor> openStore();
    // A second connection to the store file, as the next launch would open it.
    std::unique_ptr<HistoryStore> openFile();
    std::vector<ClipItem> storedItems();
    std::optional<Bytes> storedBlob(const Uuid& id);

    // Runs background work and the results it posts to this thread until nothing is left.
    void settle();
    // Advances virtual time in one-second steps, settling after each.
    void advance(Seconds duration);

    ManualTime time;
    FakeDefaults defaults;
    LogRecorder log;
    SymmetricKey key = SymmetricKey::random();
    std::filesystem::path folder;
    std::filesystem::path databasePath;
    TemporaryFiles temporaryFiles;
    StoreExecutor* executor = nullptr;
    std::unique_ptr<ClipHistory> history;
};

// A history started and stopped as the application does, with copies a second apart.
class RunningHistoryTest : public HistoryTest {
protected:
    RunningHistoryTest();

    // A start as the application makes it: the store is opened (or, while the file is locked, made to open once it
    // can be), what the last quit left taken over, and the saved history loaded.
    void start(std::function<void()> loaded = {});
    // Stops: the history's connection to the file closes.
    void stop();
    // Quits as the application does: what waits is tried once more, what is left recorded for the next start.
    void quit();
    // A copy now; the next one comes a second later.
    void copy(const std::string& text);
    void copies(const std::string& name, int count);
    std::vector<std::string> titles() const { return titlesOf(*history); }

    static constexpr const char* service = "app.vanto.Vanto";
    FakeKeyring keyring;
};

}  // namespace vanto::testing
