#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Pasteboard.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vanto {

// Lends the primary selection to an item for the terminals that paste only from there (Shift+Insert), and gives it
// back once the terminal has read it: the user's own selection comes back, and no item (a protected one least of
// all) stays where any client, or a middle click, can take it.
//
// The first lend of a loan reads what the selection holds (the text and file targets, within a deadline); giving
// back offers that again, or leaves the selection without an owner when it could not be read. Nothing is given
// back over a selection that someone else has taken since. Main thread only.
class PrimarySelectionLoan : public QObject {
public:
    // How long reading what the selection held may take before the item goes out anyway.
    static constexpr Seconds readLimit{0.25};
    // The most of one target that is kept to be given back; a larger one is not offered again.
    static constexpr std::int64_t byteLimit = 4 << 20;

    PrimarySelectionLoan(Pasteboard& selection, Scheduler& scheduler, QObject* parent = nullptr);
    // Gives the selection back.
    ~PrimarySelectionLoan() override;

    // Puts `content` on the selection; `done` learns whether it is there. A loan already running keeps what the
    // selection held at its start.
    void lend(std::vector<Pasteboard::Representation> content, std::function<void(bool)> done);
    // Gives the selection back once a client has read what was lent, or after `limit`, whichever comes first.
    void giveBackAfterRead(Seconds limit);
    // Gives the selection back now (nothing happens when nothing is lent).
    void giveBack();

    bool isLent() const { return m_isLent; }

private:
    void put(const std::vector<Pasteboard::Representation>& content, std::function<void(bool)> done);

    Pasteboard& m_selection;
    Scheduler& m_scheduler;
    bool m_isLent = false;
    // What the selection held before the loan; none when it held nothing readable.
    std::optional<std::vector<Pasteboard::Representation>> m_before;
    // The selection's change count right after our last write: anything else means someone took it.
    std::int64_t m_lentChangeCount = 0;
    // Raised by every giving back, so that a lend still reading the selection then lends nothing.
    std::uint64_t m_generation = 0;
    ScheduledCall m_deadline;
};

}  // namespace vanto
