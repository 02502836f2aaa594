// Reads the fuzz bytes as another application's clipboard: records split at 0x1E, each a target name, a newline,
// and the target's data ("text/uri-list\nfile:///tmp/a\x1Eimage/png\n\x89PNG…"). The snapshot reader takes what it
// wants of them as on a real copy (text, markers, colours, URI lists, images and their headers, RTF, and HTML
// turned into text). Besides not crashing: text is valid UTF-8, and every file read from a list is a local file.
#include "app/base/capture/SnapshotReader.h"
#include "app/base/preferences/AppSettings.h"
#include "core/text/Utf8.h"
#include "fuzz/support/Check.h"
#include "fuzz/support/OffscreenApplication.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <cstdint>
#include <string_view>

using namespace vanto;
using fuzzing::check;

namespace {

std::vector<Pasteboard::Representation> contentOf(std::string_view bytes) {
    std::vector<Pasteboard::Representation> content;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\x1e'), bytes.size());
        const std::string_view record = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const std::size_t newline = std::min(record.find('\n'), record.size());
        const std::string_view data = record.substr(std::min(newline + 1, record.size()));
        content.push_back({std::string(record.substr(0, newline)), Bytes(data.begin(), data.end())});
    }
    return content;
}

void checkFile(const PasteboardSnapshot::File& file) {
    check(file.url.isFileURL());
    const auto path = file.url.filePath();
    check(path && path->starts_with('/'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::makeOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FakeDefaults defaults;
    static AppSettings settings(defaults);
    static FakeWorkspace workspace;
    static SnapshotReader reader(workspace, settings);
    FakePasteboard pasteboard;
    pasteboard.copy(contentOf({reinterpret_cast<const char*>(data), size}));
    std::optional<SnapshotReader::Result> result;
    reader.makeSnapshot(pasteboard, [&](SnapshotReader::Result read) { result = std::move(read); });
    check(result.has_value());
    if (!result->snapshot) return 0;
    const PasteboardSnapshot& snapshot = *result->snapshot;
    if (snapshot.string) check(Utf8::isValid(*snapshot.string));
    if (snapshot.file) checkFile(*snapshot.file);
    for (const PasteboardSnapshot::File& file : snapshot.moreFiles) checkFile(file);
    return 0;
}
