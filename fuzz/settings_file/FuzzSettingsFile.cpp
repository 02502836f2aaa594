// Reads the fuzz bytes as the user's settings file ($XDG_CONFIG_HOME/vanto/<domain>.json), through the file-backed
// defaults as a start of the application reads them. Besides not crashing: every value read can be stored again.
#include "platform/linux/JsonFileDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace vanto;

namespace {

QTemporaryDir* configFolder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    configFolder = new QTemporaryDir;
    setenv("XDG_CONFIG_HOME", configFolder->path().toLocal8Bit().constData(), 1);
    QDir(configFolder->path()).mkdir(QStringLiteral("vanto"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(configFolder->filePath(QStringLiteral("vanto/fuzz.json")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const JsonFileDefaults defaults("fuzz");
    if (const auto entries = defaults.entries()) {
        for (const auto& [key, value] : *entries) {
            if (!isStorable(value) || defaults.value(key) != value) std::abort();
        }
    }
    return 0;
}
