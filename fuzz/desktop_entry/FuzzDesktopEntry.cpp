// Reads the fuzz bytes as the text of an installed application's .desktop file, as the desktop entries' scan reads
// one, then splits its Exec value into arguments. Besides not crashing: the entry keeps the id it was given, and its
// name and Exec are valid UTF-8 (the file's bytes are read as UTF-8).
#include "core/text/Utf8.h"
#include "fuzz/support/Check.h"
#include "platform/linux/DesktopEntryFile.h"

#include <cstdint>
#include <string_view>

using namespace vanto;
using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<DesktopEntry> entry =
        DesktopEntryFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), "org.example.Fuzzed");
    if (!entry) return 0;
    check(entry->id == "org.example.Fuzzed");
    check(Utf8::isValid(entry->name) && Utf8::isValid(entry->exec));
    for (const std::string& argument : DesktopEntry::execArguments(entry->exec)) check(Utf8::isValid(argument));
    return 0;
}
