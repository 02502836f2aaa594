#include "tests/app/base/paste/PasterTesting.h"

#include <QApplication>

#include <algorithm>

namespace vanto::testing {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

ClipItem plainItem(std::string plain) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = plain}), .contentKey = plain};
}

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_app_paste";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

PasterTest::PasterTest() : FakePasteServices(true) {
    ensureApplication();
    workspace.processes[destination] = {"org.example.Editor", "Editor"};
    workspace.processes[ownProcess] = {"app.vanto.Vanto", "Vanto"};
    workspace.frontmostPid = workspace.focusPid = destination;
    workspace.frontmost = workspace.processes[destination];
    workspace.frontClient = clientOf(destination);
    workspace.windowClients[destinationWindow] = clientOf(destination);
    workspace.windowClients[otherClientWindow] = clientOf(8);
}

void PasterTest::destinationReadsThePrimarySelection(Seconds delay) {
    keys.onPost = [this, delay] { time.after(delay, [this] { primary.readBy(destinationWindow); }); };
}

ClipItem PasterTest::added(ClipItem item, std::optional<Bytes> blob) {
    return history.add(std::move(item), blob ? std::make_shared<const Bytes>(std::move(*blob)) : nullptr);
}

std::optional<PasteReport> PasterTest::pasted(const ClipItem& item, const PasteOptions& options) {
    std::optional<PasteReport> report;
    paster.paste(item, options, [&](PasteReport result) { report = result; });
    for (int step = 0; step < 1000 && !report; ++step) time.advance(Seconds(0.01));
    return report;
}

std::optional<std::vector<Pasteboard::Representation>> PasterTest::copied(const ClipItem& item,
                                                                          const PasteOptions& options) {
    const std::size_t before = pasteboard.writes.size();
    bool done = false;
    paster.copy(item, options, [&] { done = true; });
    EXPECT_TRUE(done);
    if (pasteboard.writes.size() == before) return std::nullopt;
    return pasteboard.writes.back();
}

PasteOptions PasterTest::toDestination(PasteDestination kind) const {
    PasteOptions options;
    options.destination = kind;
    options.targetProcessID = destination;
    options.targetClient = clientOf(destination);
    return options;
}

std::optional<std::string> PasterTest::written(const std::string& target) const {
    if (pasteboard.writes.empty()) return std::nullopt;
    for (const Pasteboard::Representation& representation : pasteboard.writes.back()) {
        if (representation.type == target) return std::string(representation.data.begin(), representation.data.end());
    }
    return std::nullopt;
}

std::vector<std::string> PasterTest::writtenTargets() const {
    std::vector<std::string> targets;
    if (!pasteboard.writes.empty()) {
        for (const auto& representation : pasteboard.writes.back()) targets.push_back(representation.type);
    }
    return targets;
}

}  // namespace vanto::testing
