#include "app/base/paste/PrimarySelectionLoan.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace vanto {

PrimarySelectionLoan::PrimarySelectionLoan(Pasteboard& selection, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_selection(selection), m_scheduler(scheduler) {}

PrimarySelectionLoan::~PrimarySelectionLoan() {
    // The waiting caller is going too.
    m_whenRead = nullptr;
    giveBack();
}

bool PrimarySelectionLoan::isOfferedAgain(const std::string& type) {
    return type == "UTF8_STRING" || type == "STRING" || type.starts_with("text/") || type.starts_with("image/") ||
           type == "x-special/gnome-copied-files";
}

void PrimarySelectionLoan::lend(std::vector<Pasteboard::Representation> content, Pasteboard::ReaderTest mayRead,
                                std::function<void(bool)> done) {
    // What another client selected since is what a new loan gives back.
    if (m_isLent && isTaken()) {
        m_isLent = false;
        m_before.reset();
    }
    if (m_isLent) return put(content, std::move(mayRead), std::move(done));
    const std::uint64_t generation = m_generation;
    auto before = std::make_shared<std::vector<Pasteboard::Representation>>();
    m_selection.read(
        readLimit,
        [before](Pasteboard::Content& held) {
            for (const std::string& type : held.types()) {
                if (!isOfferedAgain(type)) continue;
                const std::optional<Pasteboard::Data> data = held.data(type, byteLimit);
                if (held.hasTimedOut()) return before->clear();
                if (data && !data->sizeOverLimit) before->push_back({type, data->bytes});
            }
        },
        [this, self = QPointer<PrimarySelectionLoan>(this), generation, before, content = std::move(content),
         mayRead = std::move(mayRead), done = std::move(done)]() mutable {
            if (!self) return;
            // Given back while the selection was being read: nothing is lent any more.
            if (generation != m_generation) {
                if (done) done(false);
                return;
            }
            if (!m_isLent) m_before = before->empty() ? std::nullopt : std::optional(std::move(*before));
            put(content, std::move(mayRead), std::move(done));
        });
}

void PrimarySelectionLoan::put(const std::vector<Pasteboard::Representation>& content, Pasteboard::ReaderTest mayRead,
                               std::function<void(bool)> done) {
    const auto waiting = stopWaiting();
    m_isLent = true;
    const bool written = m_selection.write(content, std::move(mayRead));
    m_lentChangeCount = m_selection.changeCount();
    if (waiting) waiting();
    if (done) done(written);
}

void PrimarySelectionLoan::giveBackAfterRead(Pasteboard::ReaderTest isWanted, Seconds limit,
                                             std::function<void(Seen)> done) {
    if (const auto waiting = stopWaiting()) waiting();
    if (!m_isLent) {
        if (done) done(std::nullopt);
        return;
    }
    m_whenRead = std::move(done);
    m_looked = false;
    m_selection.setOnRead([self = QPointer<PrimarySelectionLoan>(this), isWanted = std::move(isWanted)](
                              Pasteboard::WindowId reader, Pasteboard::Read read) {
        if (!self || !isWanted(reader)) return;
        // A reader looks for what it takes first; what it takes, if anything, comes next.
        if (read == Pasteboard::Read::looked) {
            self->m_looked = true;
            return;
        }
        const auto whenRead = std::exchange(self->m_whenRead, nullptr);
        self->giveBack();
        if (whenRead) whenRead(Pasteboard::Read::content);
    });
    m_deadline = m_scheduler.after(limit, [self = QPointer<PrimarySelectionLoan>(this)] {
        if (self) self->giveBack();
    });
}

void PrimarySelectionLoan::giveBack() {
    ++m_generation;
    const auto waiting = stopWaiting();
    if (m_isLent) {
        m_isLent = false;
        const std::optional<std::vector<Pasteboard::Representation>> before = std::exchange(m_before, std::nullopt);
        // Someone selected something since: that is the selection now.
        if (!isTaken() && (!before || !m_selection.write(*before))) m_selection.clear();
    }
    if (waiting) waiting();
}

std::function<void()> PrimarySelectionLoan::stopWaiting() {
    m_deadline.cancel();
    m_selection.setOnRead({});
    const auto whenRead = std::exchange(m_whenRead, nullptr);
    if (!whenRead) return {};
    return [whenRead, seen = m_looked ? Seen(Pasteboard::Read::looked) : std::nullopt] { whenRead(seen); };
}

bool PrimarySelectionLoan::isTaken() {
    return m_selection.changeCount() != m_lentChangeCount;
}

}  // namespace vanto
