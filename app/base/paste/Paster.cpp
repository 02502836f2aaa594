#include "app/base/paste/Paster.h"

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/paste/PasteDiagnostics.h"
#include "app/base/paste/PrimarySelectionLoan.h"
#include "app/base/preferences/AppSettings.h"
#include "core/classify/PasteboardMarker.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/paste/ClipboardChange.h"
#include "core/settings/ModifierFlags.h"
#include "core/support/Log.h"
#include "platform/AccessibilityPermission.h"
#include "platform/KeyInjection.h"
#include "platform/KeyboardLayout.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace vanto {

namespace {

PasteOutcome outcomeOf(PasteReadiness readiness) {
    switch (readiness) {
        case PasteReadiness::send:
            return PasteOutcome::pasted;
        case PasteReadiness::copyOnly:
            return PasteOutcome::copied;
        case PasteReadiness::needsAccessibility:
            return PasteOutcome::needsAccessibility;
        case PasteReadiness::secureInput:
            return PasteOutcome::blockedBySecureInput;
        case PasteReadiness::focusNotReturned:
            return PasteOutcome::focusNotReturned;
    }
    return PasteOutcome::failed;
}

// A protected item is written with the concealed marker.
bool isProtected(const std::vector<PasteboardItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const PasteboardItem& item) {
        return std::any_of(item.entries.begin(), item.entries.end(), [](const PasteboardItem::Entry& entry) {
            return entry.type == PasteboardMarker::concealed;
        });
    });
}

// What a paste offered, as the destination's toolkit would see it: an image, else files, else text.
OfferedKind offeredKind(const std::vector<PasteboardItem>& items) {
    bool hasFiles = false;
    for (const PasteboardItem& item : items) {
        for (const PasteboardItem::Entry& entry : item.entries) {
            if (TypeIdentifiers::isImage(entry.type)) return OfferedKind::image;
            hasFiles = hasFiles || entry.type == TypeIdentifiers::fileURL;
        }
    }
    return hasFiles ? OfferedKind::files : OfferedKind::text;
}

// A paste whose key went out, by what the destination read of it: a look for what it takes alone took nothing.
PasteReport readReport(std::optional<Pasteboard::Read> seen, const std::vector<PasteboardItem>& items) {
    if (seen == Pasteboard::Read::content) return {.outcome = PasteOutcome::pasted};
    if (seen == Pasteboard::Read::looked) return {.outcome = PasteOutcome::notTaken, .untaken = offeredKind(items)};
    return {.outcome = PasteOutcome::notRead};
}

// Runs `f` only while the paster exists: waits and the monitor may call back after it is gone.
std::function<void()> whileAlive(Paster* paster, std::function<void()> f) {
    return [paster = QPointer<Paster>(paster), f = std::move(f)] {
        if (paster) f();
    };
}

}  // namespace

Paster::Paster(ClipHistory& history, PasteboardMonitor& monitor, const AppSettings& settings, Services services,
               QObject* parent)
    : QObject(parent),
      m_history(history),
      m_monitor(monitor),
      m_settings(settings),
      m_services(services),
      m_secretClear(services.pasteboard, services.scheduler, [this](std::int64_t changeCount) {
          m_lastWriteChangeCount = changeCount;
          m_monitor.ignoreCurrentChange();
      }) {
    if (m_services.primarySelection)
        m_primaryLoan = std::make_unique<PrimarySelectionLoan>(*m_services.primarySelection, m_services.scheduler);
}

Paster::~Paster() {
    m_restore.cancel();
    m_readDeadline.cancel();
    m_services.pasteboard.setOnRead({});
}

void Paster::paste(const ClipItem& item, const PasteOptions& options, std::function<void(PasteReport)> done) {
    enqueue([this, item, options, done](std::function<void()> finished) {
        pasteboardItems(item, options, [this, item, options, done, finished](std::optional<Built> built) {
            if (!built) {
                if (done) done(PasteReport{});
                return finished();
            }
            const bool changed = built->changed;
            // In these formats only smart paste changes a text; the others are asked for as they are. Its rewrite is
            // for this paste alone: marked so that clipboard managers leave it out, and replaced by the copy again
            // once the key's read is over.
            const bool rewritten = changed && item.content.asRichText() && !options.textOverrides.contains(item.id) &&
                                   (options.format == TextFormat::original || options.format == TextFormat::plain);
            deliver(std::move(built->items), {item.id}, options, rewritten,
                    [this, item, options, changed, rewritten, done, finished](PasteReport report) {
                        clearLaterIfProtected(item);
                        if (rewritten && PasteOutcomes::keyWentOut(report.outcome))
                            restoreCopy(*item.content.asRichText(), options.targetClient,
                                        report.outcome == PasteOutcome::pasted);
                        // Who holds a keyboard grab cannot be told on X11: no holder is ever named.
                        report.changedText = changed;
                        if (done) done(report);
                        finished();
                    });
        });
    });
}

void Paster::copy(const ClipItem& item, const PasteOptions& options, std::function<void()> done) {
    writeAlone(item, options, [this, id = item.id, done](bool written) {
        if (written) m_history.moveToTop(id);
        if (done) done();
    });
}

void Paster::stage(const ClipItem& item, const PasteOptions& options, std::function<void(bool)> done) {
    enqueue([this, item, options, done](std::function<void()> finished) {
        pasteboardItems(item, options, [this, options, done, finished](std::optional<Built> built) {
            if (!built) {
                if (done) done(false);
                return finished();
            }
            // A terminal that pastes the primary selection finds the item there too, until the run moves on.
            std::vector<Pasteboard::Representation> primary;
            Pasteboard::ReaderTest primaryReaders;
            if (options.pasteKey && options.pasteKey->pastesPrimarySelection && m_primaryLoan) {
                primary = PasteboardTargets::representations(built->items);
                primaryReaders = lentItemReaders(built->items, options.targetClient);
            }
            write(std::move(built->items), true, [this, primary, primaryReaders, done, finished](bool written) {
                const auto answer = [done, finished](bool staged) {
                    if (done) done(staged);
                    finished();
                };
                if (!written || primary.empty()) return answer(written);
                m_primaryLoan->lend(primary, primaryReaders, answer);
            });
        });
    });
}

void Paster::endStaging() {
    // After a staging still under way, which would otherwise lend the selection again.
    enqueue([this](std::function<void()> finished) {
        if (m_primaryLoan) m_primaryLoan->giveBack();
        finished();
    });
}

void Paster::leaveOnClipboard(const ClipItem& item, const PasteOptions& options, std::function<void()> done) {
    writeAlone(item, options, [done](bool) {
        if (done) done();
    });
}

void Paster::writeAlone(const ClipItem& item, const PasteOptions& options, std::function<void(bool)> done) {
    enqueue([this, item, options, done](std::function<void()> finished) {
        pasteboardItems(item, options, [this, item, done, finished](std::optional<Built> built) {
            if (!built) {
                done(false);
                return finished();
            }
            write(std::move(built->items), false, [this, item, done, finished](bool written) {
                clearLaterIfProtected(item);
                done(written);
                finished();
            });
        });
    });
}

bool Paster::someoneCopiedSinceLastWrite() {
    return ClipboardChange::someoneCopied(m_services.pasteboard.changeCount(), m_lastWriteChangeCount);
}

void Paster::observeOutsideCopies(std::function<void()> handler) {
    m_monitor.setOnOutsideChange(std::move(handler));
}

void Paster::clearProtectedItem() {
    m_secretClear.clearNow();
    enqueue([this](std::function<void()> finished) {
        m_secretClear.clearNow();
        finished();
    });
}

void Paster::enqueue(Operation operation) {
    m_operations.push_back(std::move(operation));
    if (!m_isRunning) runNext();
}

void Paster::runNext() {
    if (m_operations.empty()) {
        m_isRunning = false;
        return;
    }
    m_isRunning = true;
    Operation operation = std::move(m_operations.front());
    m_operations.pop_front();
    operation(whileAlive(this, [this] { runNext(); }));
}

void Paster::write(std::vector<PasteboardItem> items, bool transient, std::function<void(bool)> done) {
    const std::string_view source = sourceIdentifier;
    for (PasteboardItem& item : items) {
        if (transient) item.set(PasteboardMarker::transient, {});
        item.setString(PasteboardMarker::source, source);
    }
    // A copy made a moment ago is recorded before it is overwritten.
    m_monitor.pollNow(whileAlive(this, [this, items = std::move(items), done] {
        Pasteboard& pasteboard = m_services.pasteboard;
        const bool written = pasteboard.write(PasteboardTargets::representations(items));
        m_lastWriteChangeCount = pasteboard.changeCount();
        m_monitor.ignoreCurrentChange();
        m_secretClear.wrote(m_lastWriteChangeCount, isProtected(items));
        done(written);
    }));
}

void Paster::deliver(std::vector<PasteboardItem> items, std::vector<Uuid> ids, const PasteOptions& options,
                     bool transient, ReportCallback done) {
    // Kept for the primary selection, where the paste key reads it, and to name what the destination did not take.
    auto kept = std::make_shared<const std::vector<PasteboardItem>>(items);
    write(std::move(items), transient, [this, ids, options, done, kept](bool written) {
        if (!written) return done({.outcome = PasteOutcome::failed});
        moveToTop(ids);
        readiness(options, [this, options, done, kept](PasteReadiness readiness) {
            if (readiness != PasteReadiness::send) return done({.outcome = outcomeOf(readiness)});
            sendPasteKey(options, *kept, [done, kept](Seen seen) { done(readReport(seen, *kept)); });
        });
    });
}

void Paster::deliverText(const std::string& text, std::vector<Uuid> ids, const PasteOptions& options,
                         ReportCallback done) {
    PasteboardItem item;
    item.setString(TypeIdentifiers::utf8PlainText, text);
    deliver({std::move(item)}, std::move(ids), options, false, std::move(done));
}

void Paster::deliverSequentially(std::vector<Part> parts, std::vector<Uuid> ids, const PasteOptions& options,
                                 ReportCallback done) {
    if (parts.size() == 1)
        return deliver(std::move(parts.front().items), std::move(ids), options, false, std::move(done));
    auto shared = std::make_shared<const std::vector<Part>>(std::move(parts));
    // Checked once: between the parts nothing waits for the keyboard or the focus again.
    readiness(options, [this, shared, ids, options, done](PasteReadiness readiness) {
        if (readiness != PasteReadiness::send) {
            // X11 holds one item, so the first part stands for the batch; no key goes out, and no second check
            // could post one over the whole batch.
            const Part& first = shared->front();
            return write(first.items, false, [this, shared, ids, readiness, done](bool written) {
                if (!written) return done({.outcome = PasteOutcome::failed});
                moveToTop(ids);
                done({.outcome = outcomeOf(readiness)});
            });
        }
        moveToTop(ids);
        sendPart(shared, 0, options, done);
    });
}

void Paster::sendPart(std::shared_ptr<const std::vector<Part>> parts, std::size_t index, const PasteOptions& options,
                      ReportCallback done) {
    const bool isLast = index + 1 == parts->size();
    // The parts before the last are only passing through the clipboard.
    write((*parts)[index].items, !isLast, [this, parts, index, isLast, options, done](bool written) {
        // The parts already pasted stay pasted.
        if (!written) return done({.outcome = PasteOutcome::failed});
        sendPasteKey(options, (*parts)[index].items, [this, parts, index, isLast, options, done](Seen seen) {
            if (seen != Pasteboard::Read::content) return done(readReport(seen, (*parts)[index].items));
            if (!isLast) {
                m_services.scheduler.after(sequenceStepDelay, whileAlive(this, [this, parts, index, options, done] {
                                               sendPart(parts, index + 1, options, done);
                                           }));
                return;
            }
            Log::info(Log::Category::paste) << "Pasted " << parts->size() << " parts in order";
            done({.outcome = PasteOutcome::pasted});
        });
    });
}

void Paster::moveToTop(const std::vector<Uuid>& ids) {
    // The first listed item ends on top.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) m_history.moveToTop(*id);
}

void Paster::readiness(const PasteOptions& options, std::function<void(PasteReadiness)> done) {
    const auto ready = whileAlive(this, [this, options, done] {
        PasteDiagnostics::waitForModifiersReleased(
            m_services.keys, m_services.clock, m_services.scheduler, modifierReleaseLimit,
            whileAlive(this, [this, options, done] {
                const auto checked = [this, options, done] { done(check(options)); };
                const std::optional<std::int64_t> focus = m_services.workspace.keyboardFocusProcess();
                // Without a known focus the destination is not activated: it counts as in front when it is.
                if (!options.targetProcessID || !focus || isInFront(*options.targetProcessID)) return checked();
                const std::int64_t target = *options.targetProcessID;
                // Where the keys are the destination's already, only the active window has yet to follow.
                if (*focus != target) m_services.workspace.activate(target);
                whenFocus(
                    target, focusReturnLimit, [this, target] { return isInFront(target); }, checked);
            }));
    });
    // The short delay lets the destination take the keys back: where it is known, the wait ends as soon as it holds
    // the keyboard focus and no one grabs the keyboard (a menu closing a moment ago, say).
    if (!options.targetProcessID) {
        m_services.scheduler.after(keystrokeDelay, ready);
        return;
    }
    const std::int64_t target = *options.targetProcessID;
    whenFocus(
        target, keystrokeDelay, [this, target] { return hasFocus(target) && !m_services.keys.isSecureInputEnabled(); },
        ready);
}

bool Paster::hasFocus(std::int64_t target) {
    return m_services.workspace.keyboardFocusProcess() == target;
}

// What the check asks of the destination: the keyboard focus and the active window are both its. A window manager
// moves the focus first and names the active window a moment later, much later on a loaded machine.
bool Paster::isInFront(std::int64_t target) {
    return hasFocus(target) && m_services.workspace.frontmostProcess() == target;
}

void Paster::whenFocus(std::int64_t target, Seconds limit, std::function<bool()> holds, std::function<void()> done) {
    // Owned by its timeout until the wait ends.
    struct Wait {
        std::unique_ptr<FocusWatch> watch;
        ScheduledCall timeout;
        std::function<void()> done;
    };
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    const auto finish = [](Wait& wait) {
        wait.timeout.cancel();
        wait.watch.reset();
        if (const auto done = std::exchange(wait.done, nullptr)) done();
    };
    wait->watch = m_services.workspace.watchFocus(target, whileAlive(this, [holds, finish, weak = std::weak_ptr(wait)] {
                                                      const auto alive = weak.lock();
                                                      if (alive && alive->done && holds()) finish(*alive);
                                                  }));
    wait->timeout = m_services.scheduler.after(limit, whileAlive(this, [wait, finish] { finish(*wait); }));
    if (holds()) finish(*wait);
}

PasteReadiness Paster::check(const PasteOptions& options) {
    Workspace& workspace = m_services.workspace;
    const std::optional<std::int64_t> focus = workspace.keyboardFocusProcess();
    const std::optional<std::int64_t> frontmost = workspace.frontmostProcess();
    // Asked once: the probe briefly grabs the keyboard.
    const bool secureInput = m_services.keys.isSecureInputEnabled();
    const std::optional<std::int64_t>& target = options.targetProcessID;

    PasteReadinesses::Conditions conditions{
        // A destination whose paste key is not known gets the copy only.
        .pastesIntoApps = m_settings.pasteMode() == PasteMode::pasteIntoApp && options.pasteKey.has_value(),
        .hasAccessibility = m_services.accessibility.isGranted(),
        .secureInputOn = secureInput,
        .vantoActive = frontmost == m_services.ownProcess || focus == m_services.ownProcess,
    };
    if (target) conditions.destinationFrontmost = frontmost == target && (!focus || focus == target);
    const PasteReadiness readiness = PasteReadinesses::decide(conditions);

    const auto identifier = [&](const std::optional<std::int64_t>& process, const char* fallback) {
        const auto application = process ? workspace.applicationOfProcess(*process) : std::nullopt;
        return application && !application->bundleID.empty() ? application->bundleID : std::string(fallback);
    };
    const auto front = workspace.frontmostApplication();
    const std::uint64_t held = m_services.keys.heldModifiers();
    Log::notice(Log::Category::paste) << "Paste check: " << PasteReadinesses::name(readiness) << "; into "
                                      << identifier(target, "unknown") << ", frontmost "
                                      << (front && !front->bundleID.empty() ? front->bundleID : std::string("none"))
                                      << ", Vanto active " << conditions.vantoActive << ", keyboard focus "
                                      << identifier(focus, "unknown") << ", focused "
                                      << (frontmost ? workspace.focusedRole(*frontmost) : std::string("none"))
                                      << ", keys held " << PasteDiagnostics::describe(held) << ", secure input "
                                      << (secureInput ? "unknown" : "off");
    return readiness;
}

void Paster::sendPasteKey(const PasteOptions& options, const std::vector<PasteboardItem>& items,
                          std::function<void(Seen)> sent) {
    if (!options.pasteKey) return sent(Pasteboard::Read::content);
    const PasteKey pasteKey = *options.pasteKey;
    const auto post = [this, pasteKey] {
        const std::uint32_t key = pasteKey.key == PasteKey::Key::v
                                      ? m_services.keyboardLayout.keyCode("v", fallbackVKeyCode, true)
                                      : insertKeyCode;
        std::uint64_t modifiers = 0;
        if (pasteKey.ctrl) modifiers |= ModifierFlags::command;
        if (pasteKey.shift) modifiers |= ModifierFlags::shift;
        m_services.keys.postKeystroke(key, modifiers);
    };
    const std::optional<ClientId> target = options.targetClient;
    if (!pasteKey.pastesPrimarySelection || !m_primaryLoan) {
        // Listening before the key: the destination may read at once.
        whenClipboardRead(target, std::move(sent));
        return post();
    }
    // The primary selection is borrowed for this one paste: the user's own comes back once the destination has
    // read it.
    const Pasteboard::ReaderTest readers = lentItemReaders(items, target);
    m_primaryLoan->lend(PasteboardTargets::representations(items), readers, [this, post, target, sent](bool lent) {
        // The key would paste something else.
        if (!lent) {
            m_primaryLoan->giveBack();
            return sent(std::nullopt);
        }
        post();
        m_primaryLoan->giveBackAfterRead(
            [this, target](Pasteboard::WindowId reader) { return isDestination(reader, target); }, readLimit, sent);
    });
}

bool Paster::isDestination(Pasteboard::WindowId reader, std::optional<ClientId> destination) {
    return !destination || m_services.workspace.clientOwning(reader) == destination;
}

Pasteboard::ReaderTest Paster::lentItemReaders(const std::vector<PasteboardItem>& items,
                                               std::optional<ClientId> destination) {
    if (!isProtected(items)) return {};
    // Asked while the selection serves a request, which may outlast the paster.
    return [self = QPointer<Paster>(this), destination](Pasteboard::WindowId reader) {
        return self && destination && self->isDestination(reader, destination);
    };
}

void Paster::whenClipboardRead(std::optional<ClientId> destination, std::function<void(Seen)> done) {
    // A reader looks for what it takes first; what it takes, if anything, comes next.
    auto looked = std::make_shared<bool>(false);
    // Ends the wait once, by a read or the deadline.
    const auto finish = [this, done](Seen seen) {
        m_readDeadline.cancel();
        // Drops the handler that may be calling, with its copy of `done`.
        m_services.pasteboard.setOnRead({});
        done(seen);
    };
    m_services.pasteboard.setOnRead([self = QPointer<Paster>(this), destination, looked, finish](
                                        Pasteboard::WindowId reader, Pasteboard::Read read) {
        if (!self || !self->isDestination(reader, destination)) return;
        if (read == Pasteboard::Read::looked) {
            *looked = true;
            return;
        }
        const auto end = finish;
        end(Pasteboard::Read::content);
    });
    m_readDeadline.cancel();
    m_readDeadline = m_services.scheduler.after(readLimit, whileAlive(this, [finish, looked] {
                                                    finish(*looked ? Seen(Pasteboard::Read::looked) : std::nullopt);
                                                }));
}

void Paster::restoreCopy(const RichText& text, std::optional<ClientId> destination, bool wasRead) {
    PasteboardItem copied;
    copied.setString(TypeIdentifiers::utf8PlainText, text.plain);
    if (text.rtf) copied.set(TypeIdentifiers::rtf, *text.rtf);
    if (text.html) copied.set(TypeIdentifiers::html, *text.html);
    const std::int64_t pasted = m_lastWriteChangeCount;
    const auto restore = whileAlive(this, [this, pasted, copied] {
        m_restore.cancel();
        m_services.pasteboard.setOnRead({});
        enqueue([this, pasted, copied](std::function<void()> finished) {
            // Anything written since, ours or another client's, stays.
            if (m_services.pasteboard.changeCount() != pasted) return finished();
            write({copied}, false, [finished](bool) { finished(); });
        });
    });
    if (!wasRead) return restore();
    // A destination may read several targets of one paste: its last read starts the wait again. Another client's
    // read (a clipboard-sync tool's) says nothing of the paste.
    m_services.pasteboard.setOnRead(
        [self = QPointer<Paster>(this), restore, destination](Pasteboard::WindowId reader, Pasteboard::Read) {
            if (!self || !self->isDestination(reader, destination)) return;
            self->m_restore.cancel();
            self->m_restore = self->m_services.scheduler.after(restoreDelay, restore);
        });
    m_restore.cancel();
    m_restore = m_services.scheduler.after(restoreDelay, restore);
}

void Paster::clearLaterIfProtected(const ClipItem& item) {
    if (item.kind() == ClipKind::secret)
        m_secretClear.clearAfter(Seconds(static_cast<double>(m_settings.sensitiveLifetimeSeconds())));
}

}  // namespace vanto
