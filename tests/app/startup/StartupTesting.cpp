#include "tests/app/startup/StartupTesting.h"

#include "core/store/HistoryStore.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace vanto::testing {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_app_startup";
    static char* argv[] = {name, nullptr};
    // Never destroyed: destroying it among the exit handlers runs Qt's clean-ups after what they clean up is gone.
    static QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
}

bool waitFor(const std::function<bool()>& condition) {
    // Generous: the machine may be busy, and a history file held locked by another program costs the store's wait.
    return QTest::qWaitFor(condition, 30000);
}

LogLines::LogLines() {
    Log::setSink([this](Log::Category, Log::Level, const std::string& message) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(message);
    });
}

LogLines::~LogLines() {
    Log::setSink(nullptr);
}

int LogLines::count(const std::string& line) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

DelegateTest::DelegateTest() {
    ensureApplication();
}

DelegateTest::~DelegateTest() {
    delegate.reset();
    // The panel's window and model are deleted later: now, before the next test's event loop runs what was posted
    // to them over a history that is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DelegateTest::launch(AppDelegate::Options options) {
    options.dataDirectory = folder.filePath("data").toStdString();
    options.temporaryDirectory = folder.filePath("temporary").toStdString();
    launchWith(defaults, loginItem, std::move(options));
}

void DelegateTest::launchWith(Defaults& settingsDefaults, LoginItem& startsAtLogin, AppDelegate::Options options) {
    delegate = std::make_unique<AppDelegate>(services(settingsDefaults, startsAtLogin), options);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(waitFor([&] { return delegate->isRunning(); }));
}

AppDelegate::Services DelegateTest::services(Defaults& settingsDefaults, LoginItem& startsAtLogin) {
    return AppDelegate::Services{
        .defaults = settingsDefaults,
        .keyring = keyring,
        .capture = PasteboardMonitor::Services{*usedClipboard, workspace, access, recognizer, videoProbe, time, time},
        .selection = selection,
        .hotKeys = hotKeys,
        .keyboardLayout = keyboardLayout,
        .screenLock = screenLock,
        .keyringWatcher = keyringWatcher,
        .keys = keys,
        .accessibility = accessibility,
        .loginItem = startsAtLogin,
        .fileManager = fileManager,
        .panel = {screens, textAccessibility, pointerWatcher, keyboardFocus, announcer, &otherManagers},
    };
}

void DelegateTest::quit() {
    bool finished = false;
    QObject::connect(delegate.get(), &AppDelegate::quitFinished, [&] { finished = true; });
    delegate->quit();
    ASSERT_TRUE(waitFor([&] { return finished; }));
    delegate.reset();
}

void DelegateTest::copy(const std::string& text) {
    clipboard.copy({textRepresentation("UTF8_STRING", text)});
}

std::vector<std::string> DelegateTest::texts() const {
    std::vector<std::string> result;
    for (const ClipItem& item : delegate->history()->items()) result.push_back(item.title());
    return result;
}

std::filesystem::path DelegateTest::databaseFile() const {
    return std::filesystem::path(folder.filePath("data").toStdString()) / "History.sqlite";
}

std::vector<std::string> DelegateTest::storedTexts() const {
    if (!std::filesystem::exists(databaseFile())) return {};
    const std::optional<FakeKeyring::Item> key = keyring->item(service, KeychainKey::historyAccount);
    if (!key) return {};
    std::vector<std::string> result;
    try {
        HistoryStore store(databaseFile(), *SymmetricKey::fromBytes(key->secret));
        for (const ClipItem& item : store.loadAll()) result.push_back(item.title());
    } catch (const StoreError& error) {
        // The application's connection is busy with the file: nothing to read this time.
        result = {std::string("<") + error.what() + ">"};
    }
    return result;
}

}  // namespace vanto::testing
