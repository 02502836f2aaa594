#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Pasteboard.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Lends the primary selection to an item for the terminals that paste only from there (Shift+Insert), and gives it
// back once the terminal has read it: the user's own selection comes back, and no item (a protected one least of
// all) stays where any client, or a middle click, can take it.
//
// The first lend of a loan reads what the selection holds (its text, file and image targets, within a deadline);
// giving back offers that again, or leaves the selection without an owner when it could not be read. A loan ends
// when another client takes the selection: what that client selected stays as it is, and a later lend starts a new
// loan over it. Main thread only.
class PrimarySelectionLoan : public QObject {
public:
    // How long reading what the selection held may take before the item goes out anyway.
    static constexpr Seconds readLimit{0.25};
    // The most of one target that is kept to be given back; a larger one is not offered again.
    static constexpr std::int64_t byteLimit = 4 << 20;

    PrimarySelectionLoan(Pasteboard& selection, Scheduler& scheduler, QObject* parent = nullptr);
    // Gives the selection back.
    ~PrimarySelectionLoan() override;

    // The targets offered again when the selection is given back: texts, file lists and images, whose data X11
    // carries as 8-bit items typed by the target's own name. Others have types or formats of their own (TEXT,
    // COMPOUND_TEXT, LENGTH) or act on their owner (DELETE), and are left out.
    static bool isOfferedAgain(const std::string& type);

    // Puts `content` on the selection, handed only to the clients that `mayRead` accepts (anyone when it is empty);
    // `done` learns whether it is there. A loan still running keeps what the selection held at its start.
    void lend(std::vector<Pasteboard::Representation> content, Pasteboard::ReaderTest mayRead,
              std::function<void(bool)> done);
    // What the wanted reader did: took the content, only looked for what it takes (and found none of it), or nothing
    // (none).
    using Seen = std::optional<Pasteboard::Read>;
    // Gives the selection back once a client that `isWanted` accepts (the one the item was lent for) has read what
    // was lent (other clients' reads change nothing), or after `limit`, whichever comes first; `done` learns what
    // that client read.
    void giveBackAfterRead(Pasteboard::ReaderTest isWanted, Seconds limit, std::function<void(Seen)> done);
    // Gives the selection back now (nothing happens when nothing is lent); a wait for a read ends unread.
    void giveBack();

    bool isLent() const { return m_isLent; }

private:
    void put(const std::vector<Pasteboard::Representation>& content, Pasteboard::ReaderTest mayRead,
             std::function<void(bool)> done);
    // Ends the wait for a read, if one runs, and answers its callback, not called yet, with what the wanted reader
    // saw.
    std::function<void()> stopWaiting();
    // Another client took the selection after our last write.
    bool isTaken();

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
    std::function<void(Seen)> m_whenRead;
    // The wanted reader has looked for what it takes during the wait.
    bool m_looked = false;
};

}  // namespace vanto
