#include "tests/app/base/history/HistoryTesting.h"

#include "app/base/store/StoreOpening.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>

namespace vanto::testing {

ClipItem textItem(const std::string& text, Date copiedAt) {
    return ClipItem{.content = ClipContent::text({.plain = text}), .contentKey = "text:" + text, .copiedAt = copiedAt};
}

ClipItem imageItem(const std::string& name, Date copiedAt) {
    MediaInfo media{.name = name, .art = MediaInfo::Art::photo, .typeIdentifier = "public.png"};
    return ClipItem{
        .content = ClipContent::media(std::move(media)), .contentKey = "image:" + name, .copiedAt = copiedAt};
}

ClipItem secretItem(const std::string& value, Date copiedAt, std::optional<Date> expiresAt) {
    Secret secret{.maskedLabel = "••••••", .value = value, .kinds = {SensitiveKind::password}};
    return ClipItem{.content = ClipContent::secret(std::move(secret)),
                    .contentKey = "secret:" + std::to_string(std::hash<std::string>()(value)),
                    .copiedAt = copiedAt,
                    .expiresAt = expiresAt};
}

ClipHistory::Blob blobOf(const std::string& text) {
    return std::make_shared<const Bytes>(text.begin(), text.end());
}

std::string textOf(const ClipHistory::Blob& blob) {
    return blob ? std::string(blob->begin(), blob->end()) : std::string("<none>");
}

std::vector<std::string> titlesOf(const ClipHistory& history) {
    std::vector<std::string> titles;
    for (const ClipItem& item : history.items()) titles.push_back(item.title());
    return titles;
}

LogRecorder::LogRecorder() {
    Log::setSink([this](Log::Category, Log::Level, const std::string& message) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(message);
    });
}

LogRecorder::~LogRecorder() {
    Log::setSink(nullptr);
}

std::vector<std::string> LogRecorder::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogRecorder::count(const std::string& prefix) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const std::string& line) { return line.starts_with(prefix); }));
}

namespace {

std::filesystem::path testFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* data = std::getenv("XDG_DATA_HOME");
    return std::filesystem::path(data ? data : "/tmp") / "history-tests" / test->test_suite_name() / test->name();
}

}  // namespace

HistoryTest::HistoryTest()
    : folder(testFolder()), databasePath(folder / "History.sqlite"), temporaryFiles(time, folder / "temporary") {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_app_history";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

HistoryTest::~HistoryTest() {
    history.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

ClipHistory& HistoryTest::makeHistory(bool withStore) {
    history.reset();
    executor = nullptr;
    std::unique_ptr<StoreExecutor> store;
    if (withStore) {
        store = openStore();
        executor = store.get();
    }
    history = std::make_unique<ClipHistory>(time, time, temporaryFiles, std::move(store));
    return *history;
}

std::unique_ptr<StoreExecutor> HistoryTest::openStore() {
    return std::make_unique<StoreExecutor>(std::make_unique<HistoryStore>(databasePath, key));
}

std::unique_ptr<HistoryStore> HistoryTest::openFile() {
    return std::make_unique<HistoryStore>(databasePath, key);
}

std::vector<ClipItem> HistoryTest::storedItems() {
    return openFile()->loadAll();
}

std::optional<Bytes> HistoryTest::storedBlob(const Uuid& id) {
    return openFile()->blob(id);
}

void HistoryTest::settle() {
    // Each round lets one more link of a chain of store calls and background jobs through.
    for (int round = 0; round < 8; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        if (executor) executor->drain();
        QCoreApplication::sendPostedEvents();
    }
}

void HistoryTest::advance(Seconds duration) {
    for (Seconds left = duration; left > Seconds(0); left -= Seconds(1)) {
        time.advance(std::min(left, Seconds(1)));
        settle();
    }
}

RunningHistoryTest::RunningHistoryTest() {
    keyring.put(service, KeychainKey::historyAccount, Bytes(key.bytes.begin(), key.bytes.end()));
}

void RunningHistoryTest::start(std::function<void()> loaded) {
    StoreOpening::Result opened = StoreOpening::makeStore(keyring, databasePath, service, false);
    ASSERT_TRUE(opened.store) << opened.failure;
    history.reset();
    executor = opened.store.get();
    history = std::make_unique<ClipHistory>(time, time, temporaryFiles, std::move(opened.store));
    history->takeUnwritten(defaults);
    history->expectSavedHistory();
    history->load(10, defaults, std::move(loaded));
}

void RunningHistoryTest::quit() {
    bool hasFinished = false;
    history->finishPendingDeletions([&] { hasFinished = true; });
    settle();
    EXPECT_TRUE(hasFinished);
    history->saveUnwritten(defaults);
    stop();
}

void RunningHistoryTest::stop() {
    history.reset();
    executor = nullptr;
}

void RunningHistoryTest::copy(const std::string& text) {
    history->add(textItem(text, time.now()));
    time.advance(Seconds(1));
}

void RunningHistoryTest::copies(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) copy(name + " " + std::to_string(i));
}

}  // namespace vanto::testing
