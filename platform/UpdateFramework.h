#pragma once

#include <QString>

namespace vanto {

// A software-update framework that the application only calls: it fetches the feed, compares versions, shows its
// own windows and installs. Linux has none (the distribution's packages bring new versions), so production runs
// without one; tests drive a fake. Main thread only, and it calls its delegates on the main thread.
class UpdateFramework {
public:
    // The code of an aborted check that merely found no update.
    static constexpr int noUpdateFoundCode = 1001;
    // The framework's own windows have class names beginning with one of these.
    static constexpr const char* windowClassPrefixes[] = {"Updater", "vanto::Updater"};

    struct FoundUpdate {
        QString displayVersion;
        QString version;
    };
    struct Error {
        int code = 0;
        QString description;
    };

    // Results of update cycles, whoever started them.
    class UpdaterDelegate {
    public:
        virtual ~UpdaterDelegate() = default;
        virtual void didFindValidUpdate(const FoundUpdate& update) = 0;
        virtual void didNotFindUpdate() = 0;
        virtual void didAbort(const Error& error) = 0;
    };
    // Moments when the framework is about to show a window of its own.
    class UserInterfaceDelegate {
    public:
        virtual ~UserInterfaceDelegate() = default;
        virtual void willShowModalAlert() = 0;
        // `handledByFramework`: the framework shows the update itself; `userInitiated`: the user started the check.
        virtual void willShowUpdate(bool handledByFramework, bool userInitiated) = 0;
    };

    virtual ~UpdateFramework() = default;

    // Starts the updater; both delegates must outlive the framework's use.
    virtual void start(UpdaterDelegate& updater, UserInterfaceDelegate& userInterface) = 0;
    // An update cycle runs now (its window may be open).
    virtual bool isCycleInProgress() const = 0;
    // The user-facing check: the framework's own windows show its progress and let the user install.
    virtual void checkForUpdates() = 0;
    // A check without windows; its outcome reaches the updater delegate.
    virtual void probeForUpdateInformation() = 0;
    // The framework keeps this setting itself.
    virtual bool checksAutomatically() const = 0;
    virtual void setChecksAutomatically(bool checks) = 0;
};

}  // namespace vanto
