#include "platform/linux/QtLogSink.h"

namespace vanto::QtLogSink {

const QLoggingCategory& category(Log::Category category) {
    // Without a level, Qt would show debug lines too; from info up is the unified log's default.
    static const QLoggingCategory app("app.vanto.Vanto.app", QtInfoMsg);
    static const QLoggingCategory capture("app.vanto.Vanto.capture", QtInfoMsg);
    static const QLoggingCategory paste("app.vanto.Vanto.paste", QtInfoMsg);
    static const QLoggingCategory store("app.vanto.Vanto.store", QtInfoMsg);
    static const QLoggingCategory search("app.vanto.Vanto.search", QtInfoMsg);
    switch (category) {
        case Log::Category::app:
            return app;
        case Log::Category::capture:
            return capture;
        case Log::Category::paste:
            return paste;
        case Log::Category::store:
            return store;
        case Log::Category::search:
            return search;
    }
    return app;
}

void install() {
    Log::setSink([](Log::Category which, Log::Level level, const std::string& message) {
        const QLoggingCategory& lc = category(which);
        switch (level) {
            case Log::Level::error:
            case Log::Level::fault:
                qCCritical(lc, "%s", message.c_str());
                break;
            case Log::Level::defaultLevel:
                qCWarning(lc, "%s", message.c_str());
                break;
            case Log::Level::info:
                qCInfo(lc, "%s", message.c_str());
                break;
            case Log::Level::debug:
                qCDebug(lc, "%s", message.c_str());
                break;
        }
    });
}

}  // namespace vanto::QtLogSink
