/*
 * Swaps the content of a selection for a while and restores it afterwards. A first lend saves the
 * old content through an asynchronous read and then writes the new; the loan ends by a client's
 * read, a deadline, an explicit call or destruction, all of which meet in giveBack(). A generation
 * number cancels lends still reading, and the selection's change count tells whether the lent
 * content is still the current one.
 */
#include "app/paste/PrimarySelectionLoan.h"

#include <QPointer>

#include <memory>
#include <string>
#include <utility>

namespace vanto {

namespace {

// Targets whose conversion acts on the owner's selection instead of reading it.
bool hasSideEffect(const std::string& type) {
    return type == "DELETE" || type == "INSERT_SELECTION" || type == "INSERT_PROPERTY";
}

}  // namespace

PrimarySelectionLoan::PrimarySelectionLoan(Pasteboard& selection, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_selection(selection), m_scheduler(scheduler) {}

PrimarySelectionLoan::~PrimarySelectionLoan() {
    giveBack();
}

void PrimarySelectionLoan::lend(std::vector<Pasteboard::Representation> content, std::function<void(bool)> done) {
    // While a loan runs the selection holds our own content; reading it here would save that in
    // place of the user's.
    if (m_isLent) return put(content, std::move(done));
    const std::uint64_t generation = m_generation;
    // Shared by the two callbacks: the first fills it, the second takes it over.
    auto before = std::make_shared<std::vector<Pasteboard::Representation>>();
    m_selection.read(
        readLimit,
        [before](Pasteboard::Content& held) {
            for (const std::string& type : held.types()) {
                if (hasSideEffect(type)) continue;
                const std::optional<Pasteboard::Data> data = held.data(type, byteLimit);
                // A timeout drops what was already collected, so a partial set of targets is never
                // offered as the old selection.
                if (held.hasTimedOut()) return before->clear();
                if (data && !data->sizeOverLimit) before->push_back({type, data->bytes});
            }
        },
        [this, self = QPointer<PrimarySelectionLoan>(this), generation, before, content = std::move(content),
         done = std::move(done)]() mutable {
            if (!self) return;
            // Given back while the selection was being read: nothing is lent any more.
            if (generation != m_generation) {
                if (done) done(false);
                return;
            }
            // Two lends may both have been reading; the one that finishes second finds the loan
            // running and keeps the content saved by the first.
            if (!m_isLent) m_before = before->empty() ? std::nullopt : std::optional(std::move(*before));
            put(content, std::move(done));
        });
}

void PrimarySelectionLoan::put(const std::vector<Pasteboard::Representation>& content, std::function<void(bool)> done) {
    // The deadline and read callback of an earlier lend would otherwise end this one early. For
    // the same reason giveBackAfterRead() has to be called after the content is put, not before.
    m_deadline.cancel();
    m_selection.setOnContentRead({});
    m_isLent = true;
    const bool written = m_selection.write(content);
    // Taken even when the write failed: the loan counts as running, and giveBack() still tries to
    // restore the old content.
    m_lentChangeCount = m_selection.changeCount();
    if (done) done(written);
}

void PrimarySelectionLoan::giveBackAfterRead(Seconds limit) {
    if (!m_isLent) return;
    const auto giveBackNow = [self = QPointer<PrimarySelectionLoan>(this)] {
        if (self) self->giveBack();
    };
    m_selection.setOnContentRead(giveBackNow);
    m_deadline.cancel();
    m_deadline = m_scheduler.after(limit, giveBackNow);
}

void PrimarySelectionLoan::giveBack() {
    // Raised before the check for a running loan, since a lend that is still reading has not set
    // m_isLent yet and must be stopped too.
    ++m_generation;
    m_deadline.cancel();
    if (!m_isLent) return;
    m_selection.setOnContentRead({});
    m_isLent = false;
    std::optional<std::vector<Pasteboard::Representation>> before = std::move(m_before);
    m_before.reset();
    // Someone selected something since: that is the selection now.
    if (m_selection.changeCount() != m_lentChangeCount) return;
    if (!before || !m_selection.write(*before)) m_selection.clear();
}

}  // namespace vanto
