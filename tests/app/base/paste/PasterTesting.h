#pragma once

#include "app/base/paste/Paster.h"
#include "tests/app/base/paste/FakePasteServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::testing {

// The application object of the test binary (offscreen).
void ensureApplication();

Bytes bytesOf(std::string_view text);
// A plain text item, its text as its content key.
ClipItem plainItem(std::string plain);

// The paster over the fake clipboard, workspace and keyboard, with the real monitor and history, in virtual time.
// The destination (process 7, "org.example.Editor") has the focus; this application is process 100.
class PasterTest : public ::testing::Test, public FakePasteServices {
public:
    static constexpr std::int64_t destination = 7;
    // Windows that read the primary selection: the destination's, and another client's (a selection-sync tool).
    static constexpr Pasteboard::WindowId destinationWindow = 0x700001;
    static constexpr Pasteboard::WindowId otherClientWindow = 0x800001;

    PasterTest();

    // Adds the item to the history (with its image bytes) and answers it as stored.
    ClipItem added(ClipItem item, std::optional<Bytes> blob = std::nullopt);
    // After each key the paster sends, the destination reads what is lent to the primary selection, `delay` later,
    // as a terminal does on Shift+Insert.
    void destinationReadsThePrimarySelection(Seconds delay = Seconds(0.01));
    // Pastes and answers the report once the paste has ended, advancing time as far as needed (at most 10 s).
    std::optional<PasteReport> pasted(const ClipItem& item, const PasteOptions& options = {});
    // Copies (no waits) and answers the targets written; none when nothing was written.
    std::optional<std::vector<Pasteboard::Representation>> copied(const ClipItem& item,
                                                                  const PasteOptions& options = {});
    PasteOptions toDestination(PasteDestination kind = PasteDestination::other) const;
    // The data of a target of the last write, as text; none when it has no such target.
    std::optional<std::string> written(const std::string& target) const;
    std::vector<std::string> writtenTargets() const;
};

}  // namespace vanto::testing
