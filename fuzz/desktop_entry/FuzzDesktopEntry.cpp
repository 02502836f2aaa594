// Reads the fuzz bytes as an installed application's .desktop file, through the desktop entries' own scan of an
// applications folder, then splits its Exec value into arguments. Besides not crashing: at most one entry, its id
// the file's, and its name and Exec valid UTF-8 (the file's bytes are read as UTF-8).
#include "core/text/Utf8.h"
#include "fuzz/support/Check.h"
#include "platform/linux/DesktopEntries.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace vanto;
using fuzzing::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The entries watch their folders, which needs an application's event dispatcher.
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("org.example.Fuzzed.desktop"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    DesktopEntries entries({folder.path()});
    const std::vector<DesktopEntries::Entry>& found = entries.entries();
    check(found.size() <= 1);
    for (const DesktopEntries::Entry& entry : found) {
        check(entry.id == "org.example.Fuzzed");
        check(Utf8::isValid(entry.name) && Utf8::isValid(entry.exec));
        for (const std::string& argument : DesktopEntries::execArguments(entry.exec)) check(Utf8::isValid(argument));
        (void)entries.findByWindowClass(entry.startupWMClass, entry.name);
    }
    return 0;
}
