#include "app/base/lifecycle/Uninstaller.h"

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "app/base/words/Texts.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"
#include "platform/AccessibilityPermission.h"
#include "platform/Defaults.h"
#include "platform/FileManager.h"
#include "platform/LoginItem.h"
#include "platform/PackageDatabase.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace vanto::Uninstaller {

namespace {

// What an install into the user's own folders (`cmake --install --prefix ~/.local`) places in the data folder,
// besides the icons: the manual page among them.
constexpr const char* installedFiles[] = {"applications/app.vanto.Vanto.desktop",
                                          "dbus-1/services/app.vanto.Vanto.service",
                                          "metainfo/app.vanto.Vanto.metainfo.xml", "man/man1/vanto.1.gz"};
constexpr const char* iconNames[] = {"app.vanto.Vanto", "app.vanto.Vanto-symbolic", "app.vanto.Vanto-paused-symbolic"};

void logFailure(const char* what, const std::string& failure) {
    Log::error(Log::Category::app) << "Uninstall: " << what << " not removed: " << failure;
}

void runFrom(const std::shared_ptr<const std::vector<Step>>& steps, std::size_t index) {
    if (index >= steps->size()) return;
    const Step& step = (*steps)[index];
    auto hasFinished = std::make_shared<bool>(false);
    const auto next = [steps, index, hasFinished] {
        if (std::exchange(*hasFinished, true)) return;
        runFrom(steps, index + 1);
    };
    try {
        step.run(next);
    } catch (const std::exception& error) {
        Log::error(Log::Category::app) << "Uninstall: " << step.name << " failed: " << error.what();
        next();
    }
}

// Vanto's files installed for this user alone; links are removed, never followed.
void removeDesktopFiles() {
    for (const char* file : installedFiles) ::unlink(DataFolder::path(file).c_str());
    const std::filesystem::path hicolor = DataFolder::path("icons") / "hicolor";
    std::error_code error;
    for (const auto& size : std::filesystem::directory_iterator(hicolor, error)) {
        for (const char* name : iconNames)
            for (const char* extension : {".svg", ".png"})
                ::unlink((size.path() / "apps" / (std::string(name) + extension)).c_str());
    }
}

void clearHistory(const Services& services, std::function<void()> done) {
    ClipHistory& history = services.history;
    history.clear();
    // The store's file is deleted next: every row deletion must have run and the database be closed first.
    history.finishPendingDeletions([&history, done = std::move(done)] {
        history.closeStore();
        done();
    });
}

void removeKey(const Services& services) {
    try {
        KeychainKey::remove(services.keyring, services.keychainService, KeychainKey::historyAccount, false);
    } catch (const KeychainError& error) {
        logFailure("keychain item", error.what());
    }
}

// The alert that tells what is left to remove, then quits (once the file manager shows the program, when asked).
void showWhatIsLeft(const Services& services, const std::optional<std::string>& package,
                    const std::function<void()>& quit) {
    FileManager& fileManager = services.fileManager;
    services.showWhatIsLeft(whatIsLeftText(services.executable, package),
                            [&fileManager, executable = services.executable, quit](bool showInFiles) {
                                if (showInFiles)
                                    fileManager.showItem(executable, quit);
                                else
                                    quit();
                            });
}

// The program to the Trash; when it cannot go, the alert tells what is left. Quits in every case.
void removeProgram(const Services& services, std::function<void()> done) {
    const auto quit = [quit = services.quit, done = std::move(done)] {
        quit();
        done();
    };
    findInstallation(services, [services, quit](const Installation& installation) {
        if (installation.movesToTrash && QFile::moveToTrash(QFile::decodeName(services.executable.c_str()))) {
            Log::info(Log::Category::app) << "Uninstall: the app was moved to the Trash";
            quit();
            return;
        }
        Log::error(Log::Category::app) << "Uninstall: app not moved to the Trash: "
                                       << (installation.movesToTrash
                                               ? "the Trash refused it"
                                               : "it is not a file of this user's inside the home folder");
        showWhatIsLeft(services, installation.package, quit);
    });
}

}  // namespace

std::vector<Step> steps(const Services& services) {
    const auto sync = [](std::function<void()> work) {
        return [work = std::move(work)](const std::function<void()>& done) {
            work();
            done();
        };
    };
    return {
        {"capture and writes", sync([services] { services.beginUninstalling(); })},
        {"history", [services](std::function<void()> done) { clearHistory(services, std::move(done)); }},
        {"data folder", sync([services] {
             if (const std::error_code error = DataFolder::remove(services.dataDirectory, DataFolder::vanto))
                 logFailure("data folder", error.message());
         })},
        {"keychain item", sync([services] { removeKey(services); })},
        {"login item", sync([services] {
             if (const std::optional<std::string> failure = services.loginItem.unregisterItem())
                 logFailure("login item", *failure);
         })},
        {"desktop files", sync([] { removeDesktopFiles(); })},
        {"Accessibility grant", sync([services] { services.accessibility.resetGrant(); })},
        {"temporary files", sync([services] { services.temporaryFiles.removeAll(); })},
        {"earlier edition",
         sync([services] { LegacyMigration::removeLeftovers(services.keyring, services.defaults); })},
        {"settings", sync([services] { services.defaults.removeDomain(); })},
        {"app", [services](std::function<void()> done) { removeProgram(services, std::move(done)); }},
    };
}

void uninstall(std::vector<Step> steps) {
    Log::info(Log::Category::app) << "Uninstalling Vanto";
    runFrom(std::make_shared<const std::vector<Step>>(std::move(steps)), 0);
}

void findInstallation(const Services& services, std::function<void(Installation)> done) {
    if (mayMoveToTrash(services.executable, services.home)) {
        done(Installation{.movesToTrash = true, .package = std::nullopt});
        return;
    }
    if (!services.packages) {
        done(Installation{});
        return;
    }
    services.packages->findOwner(services.executable, [done = std::move(done)](const PackageDatabase::Owner& package) {
        done(Installation{.movesToTrash = false, .package = package});
    });
}

bool mayMoveToTrash(const std::filesystem::path& executable, const std::filesystem::path& home) {
    struct stat info {};
    if (!executable.is_absolute() || ::lstat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    std::error_code error;
    const std::filesystem::path realHome = std::filesystem::canonical(home, error);
    if (error || realHome == realHome.root_path()) return false;
    const std::filesystem::path realFolder = std::filesystem::canonical(executable.parent_path(), error);
    if (error) return false;
    const std::filesystem::path inside = realFolder.lexically_relative(realHome);
    return !inside.empty() && *inside.begin() != "..";
}

QString confirmationText(const Installation& installation, const std::filesystem::path& executable) {
    if (installation.movesToTrash)
        return localized(
            "Your clipboard history, its encryption key and your settings are deleted, Vanto is removed from "
            "Startup Applications, and the app is moved to the Trash.");
    return localized(
               "Your clipboard history, its encryption key and your settings are deleted, and Vanto is "
               "removed from Startup Applications.") +
           QLatin1Char(' ') + whatIsLeftText(executable, installation.package);
}

QString whatIsLeftText(const std::filesystem::path& executable, const std::optional<std::string>& package) {
    if (package)
        return localizedFormat(
            "To finish uninstalling, remove the package %@ with your software manager or “sudo apt remove %@”.",
            {*package, *package});
    return localizedFormat("To finish uninstalling, remove %@ or the package that installed it.",
                           {executable.string()});
}

}  // namespace vanto::Uninstaller
