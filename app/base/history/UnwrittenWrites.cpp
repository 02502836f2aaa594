/*
 * Keeps the settings in step with what the write queue still holds, and hands the deletions left
 * by one session to the next. take comes first: it reads the old entries and gives record the
 * settings to write to, so a record before it does nothing. m_deletionsBeforeLoad carries the
 * inherited deletions until queueDeletionsBeforeLoad has had them made. At quit, countAtQuit fills
 * m_unsavedCopies and m_unmadeDeletions from the queue, and save then writes them out with any
 * inherited deletions that are left.
 */
#include "app/base/history/UnwrittenWrites.h"

#include "core/support/Log.h"

#include <string>
#include <utility>

namespace vanto {

namespace {

// Why the writes still waiting at quit were not made.
const char* unwrittenReason(WriteQueue::Blockage blockage) {
    switch (blockage) {
        case WriteQueue::Blockage::locked:
            return "the history file is still locked by another program";
        case WriteQueue::Blockage::diskFull:
            return "the disk is still full";
        case WriteQueue::Blockage::readOnly:
            return "the history file still cannot be written";
        case WriteQueue::Blockage::notAFile:
            return "something other than a file still stands at the history file's path";
        case WriteQueue::Blockage::none:
            break;
    }
    return "the history file could not be written";
}

// "1 copy", "3 copies": the log reads as a sentence.
std::string copies(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " copy" : " copies");
}

}  // namespace

UnwrittenWrites::UnwrittenWrites(HistoryWriter& writer, History history)
    : m_writer(writer), m_history(std::move(history)) {}

void UnwrittenWrites::record() {
    if (!m_defaults) return;
    UnwrittenRecord::Contents contents{.unsavedCopies = 0, .deletions = m_deletionsBeforeLoad};
    const auto addDeletion = [&](const WriteQueue::Deletion& rows) {
        if (!contents.deletions) contents.deletions = WriteQueue::Deletion{};
        contents.deletions->add(rows);
    };
    // Writes under way are not waiting: only a blockage holds them back for long.
    if (m_writer.queue().blockage() != WriteQueue::Blockage::none) {
        contents.unsavedCopies = static_cast<std::int64_t>(m_writer.queue().unwrittenSaves(m_history.isListed));
        if (const std::optional<WriteQueue::Deletion> waiting = m_writer.queue().unmadeDeletions())
            addDeletion(*waiting);
    }
    if (m_writer.hasStore())
        if (std::vector<Uuid> removed = m_history.removedRows(); !removed.empty())
            addDeletion({.ids = std::move(removed), .isEverything = false});
    // The inherited rows can come in twice, from m_deletionsBeforeLoad and from the queue where
    // their deletion waits. bounded drops the repeats, so that the comparison below sees a change
    // only where there is one.
    contents = UnwrittenRecord::bounded(std::move(contents));
    if (contents == m_recorded) return;
    // With m_recorded given, a rise from 2 to 3 copies with the same deletions writes the count
    // alone. m_recorded is replaced after this call, which needs the old contents.
    UnwrittenRecord::write(*m_defaults, contents, &m_recorded);
    m_recorded = std::move(contents);
}

void UnwrittenWrites::countAtQuit() {
    // Must run while the queue still has its store, as WriteQueue::setStore with none clears the
    // entries counted here.
    m_unsavedCopies = static_cast<std::int64_t>(m_writer.queue().unwrittenSaves(m_history.isListed));
    m_unmadeDeletions = m_writer.queue().unmadeDeletions();
    const char* reason = unwrittenReason(m_writer.queue().blockage());
    if (m_unsavedCopies > 0)
        Log::error(Log::Category::store) << "Quitting with " << copies(m_unsavedCopies) << " not saved: " << reason;
    if (m_unmadeDeletions)
        Log::error(Log::Category::store) << "Quitting with deletions not made: " << reason
                                         << "; they are made at the next start";
}

void UnwrittenWrites::save(Defaults& defaults) const {
    // Those of the last session still wait when this one never came to load.
    UnwrittenRecord::Contents contents{.unsavedCopies = m_unsavedCopies, .deletions = m_deletionsBeforeLoad};
    if (m_unmadeDeletions) {
        if (!contents.deletions) contents.deletions = WriteQueue::Deletion{};
        // Added after the inherited rows, as bounded keeps the first ids when there are more than
        // the limit.
        contents.deletions->add(*m_unmadeDeletions);
    }
    UnwrittenRecord::write(defaults, contents);
}

void UnwrittenWrites::take(Defaults& defaults) {
    m_defaults = &defaults;
    UnwrittenRecord::Contents contents = UnwrittenRecord::read(defaults);
    if (contents.unsavedCopies > 0) {
        Log::info(Log::Category::store) << "The last session quit with " << copies(contents.unsavedCopies)
                                        << " not saved";
        // Set before the callback, so that a listener asking unsavedAtLastQuit reads the new
        // count.
        m_unsavedAtLastQuit = contents.unsavedCopies;
        m_history.unsavedAtLastQuitChanged();
    }
    // The copies are told once; the deletions stay recorded until they are made.
    contents.unsavedCopies = 0;
    m_deletionsBeforeLoad = contents.deletions;
    m_recorded = contents;
    // What was read is written back as it is kept, or removed when nothing in it could be used.
    UnwrittenRecord::write(defaults, contents);
}

void UnwrittenWrites::dismissUnsavedAtLastQuit() {
    if (m_unsavedAtLastQuit == 0) return;
    m_unsavedAtLastQuit = 0;
    m_history.unsavedAtLastQuitChanged();
}

void UnwrittenWrites::queueDeletionsBeforeLoad() {
    if (!m_writer.hasStore() || !m_deletionsBeforeLoad || m_areDeletionsBeforeLoadQueued) return;
    // Stays set until the write has ended, so that further calls queue no second one.
    m_areDeletionsBeforeLoadQueued = true;
    // The work holds its own copy of the rows, so it never reads m_deletionsBeforeLoad, which may
    // change meanwhile.
    m_writer.write(
        [rows = *m_deletionsBeforeLoad](HistoryStore& store) {
            if (rows.isEverything)
                store.removeAll(false);
            else
                store.remove(rows.ids);
        },
        [this](const std::exception_ptr& error) {
            if (error)
                Log::error(Log::Category::store)
                    << "Deleting what the last session left failed: " << HistoryWriter::describe(error);
            // Cleared before record runs, which would otherwise put the same rows back into the
            // settings.
            m_deletionsBeforeLoad.reset();
            m_areDeletionsBeforeLoadQueued = false;
            record();
        },
        *m_deletionsBeforeLoad);
}

void UnwrittenWrites::deleteEverythingBeforeLoad() {
    // Replaces inherited ids rather than adding to them, as a deletion of everything covers them.
    m_deletionsBeforeLoad = WriteQueue::Deletion{.ids = {}, .isEverything = true};
    record();
}

}  // namespace vanto
