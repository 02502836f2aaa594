// The last step of every paste or copy asked for in the panel: closing it, giving the keyboard back to the
// application it opened over, handing the items to the paster, and telling the user what happened in a toast.

#include "app/base/history/ClipHistory.h"
#include "app/base/paste/Paster.h"
#include "app/base/words/Texts.h"
#include "app/gui/panel/PanelController.h"
#include "app/gui/panel/PasteQueue.h"
#include "app/gui/views/notices/PasteToast.h"
#include "app/gui/windowing/OverlayPanel.h"
#include "app/gui/windowing/PlacementCalculator.h"
#include "app/gui/windowing/ScreenSpace.h"
#include "core/paste/PasteBatch.h"
#include "core/paste/PasteDestination.h"
#include "core/support/Log.h"
#include "platform/Announcer.h"
#include "platform/Screens.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace vanto {

namespace {

// A count inside a text, with the translator's plural forms; untranslated English says "1 item", not "1 items".
QString countText(const char* text, const char* singular, std::int64_t count) {
    const QString translated = QCoreApplication::translate("vanto::PanelController", text, nullptr, int(count));
    if (count == 1 && translated == QString::fromUtf8(text).replace(QStringLiteral("%n"), QStringLiteral("1")))
        return QCoreApplication::translate("vanto::PanelController", singular);
    return translated;
}

// Sample items (of the seed history) carry no data to paste.
PanelController::ToastText failedItemToast(const ClipItem& item) {
    return {localized("Couldn’t paste this item"), item.contentKey.starts_with("seed-")
                                                       ? localized("Its data isn’t available, as with sample items.")
                                                       : localized("Try copying it again.")};
}

}  // namespace

QString PanelController::pasteKeyName(const std::optional<PasteKey>& key) {
    return QString::fromStdString(PasteKeys::name(key.value_or(PasteKeys::ctrlV)));
}

std::optional<PanelController::ToastText> PanelController::sharedToast(
    const PasteReport& report, const std::optional<std::string>& destinationName,
    const std::optional<PasteKey>& pasteKey) {
    // Unpasted, the item is on the clipboard alone: a key that pastes the primary selection would paste something else.
    const std::optional<QString> key =
        pasteKey && pasteKey->pastesPrimarySelection ? std::nullopt : std::optional(pasteKeyName(pasteKey));
    QString detail;
    switch (report.outcome) {
        case PasteOutcome::pasted:
        case PasteOutcome::failed:
            return std::nullopt;
        case PasteOutcome::copied:
            // A terminal whose paste key is not known: no key to name.
            if (!pasteKey)
                return ToastText{
                    localized("Copied"),
                    destinationName ? localizedFormat("Vanto doesn’t know which key pastes in %@. Paste it there "
                                                      "yourself.",
                                                      {*destinationName})
                                    : localized("Vanto doesn’t know which key pastes there. Paste it there yourself.")};
            detail = localized("Vanto is set to copy only.");
            break;
        case PasteOutcome::needsAccessibility:
            detail = localized("Vanto can’t send keys to other apps on this desktop.");
            break;
        case PasteOutcome::blockedBySecureInput:
            detail = report.secureInputHolder ? localizedFormat("%@ has secure typing turned on, so Vanto can’t paste.",
                                                                {*report.secureInputHolder})
                                              : localized("This field doesn’t allow automatic pasting.");
            break;
        case PasteOutcome::focusNotReturned:
            if (!key)
                detail = destinationName ? localizedFormat("%@ didn’t come back to the front.", {*destinationName})
                                         : localized("The window didn’t come back to the front.");
            else
                detail = destinationName ? localizedFormat(
                                               "%@ didn’t come back to the front. Click where it goes, then "
                                               "press %@.",
                                               {*destinationName, key->toStdString()})
                                         : localizedFormat("Click where it goes, then press %@.", {key->toStdString()});
            break;
        case PasteOutcome::notRead:
            // The key went out, but the destination never read the item lent to the primary selection.
            detail = destinationName ? localizedFormat("%@ didn’t take it in time.", {*destinationName})
                                     : localized("The window didn’t take it in time.");
            break;
    }
    if (!key) return ToastText{localized("Copied"), detail};
    return ToastText{localizedFormat("Copied — press %@ to paste", {key->toStdString()}), detail};
}

std::optional<PanelController::ToastText> PanelController::pasteAllToast(const PasteReport& report,
                                                                         std::int64_t count) {
    switch (report.outcome) {
        case PasteOutcome::failed:
            return ToastText{localized("Couldn’t paste these items"), localized("Try copying them again.")};
        case PasteOutcome::pasted:
            break;
        default:
            return std::nullopt;
    }
    const std::int64_t pasted = count - report.skippedConcealed - report.skippedImages;
    if (report.skippedConcealed > 0) {
        QString detail = countText("%n concealed items were left out of the text.",
                                   "1 concealed item was left out of the text.", report.skippedConcealed);
        if (report.skippedImages > 0)
            detail +=
                QLatin1Char(' ') + countText("%n images were skipped.", "1 image was skipped.", report.skippedImages);
        return ToastText{countText("Pasted %n items", "Pasted 1 item", pasted), detail};
    }
    if (report.skippedImages > 0)
        return ToastText{localized("Pasted as plain text"),
                         countText("%n images were skipped.", "1 image was skipped.", report.skippedImages)};
    return std::nullopt;
}

PasteOptions PanelController::aimedAtPreviousApp(const PasteOptions& requested) const {
    PasteOptions options = requested;
    const std::optional<std::string> bundleID =
        m_previousApp && !m_previousApp->bundleID.empty() ? std::optional(m_previousApp->bundleID) : std::nullopt;
    options.destination = PasteDestinations::from(bundleID, m_previousApp && m_previousApp->isTerminalEmulator);
    options.pasteKey = PasteKeys::of(options.destination, bundleID);
    options.targetProcessID = std::nullopt;
    if (m_previousApp && m_previousApp->pid != 0) options.targetProcessID = m_previousApp->pid;
    return options;
}

std::optional<std::int64_t> PanelController::firstPartCount(const std::vector<ClipItem>& items, TextFormat format) {
    // Plain text always joins; otherwise the plan decides, and only a row of parts is split.
    if (format == TextFormat::plain) return std::nullopt;
    const auto text = [](const ClipItem& item) { return PasteBatch::plainText(item, std::nullopt); };
    const PasteBatch::Plan plan = PasteBatch::plan(items, text);
    const auto* sequence = std::get_if<PasteBatch::Sequence>(&plan);
    if (!sequence || sequence->parts.size() < 2) return std::nullopt;
    if (std::holds_alternative<PasteBatch::ItemPart>(sequence->parts.front())) return 1;
    // A text part joins the items before the first one that goes as itself.
    const auto end = std::find_if(items.begin(), items.end(),
                                  [&](const ClipItem& item) { return item.kind() == ClipKind::secret || !text(item); });
    return std::int64_t(end - items.begin());
}

PanelController::ToastText PanelController::partlyCopied(ToastText shared, std::int64_t copied, std::int64_t count) {
    const QString note = copied == 1
                             ? localizedFormat("Only the first of %lld items was copied.", {}, {count})
                             : localizedFormat("Only the first %lld of %lld items were copied.", {}, {copied, count});
    shared.detail = shared.detail.isEmpty() ? note : shared.detail + QLatin1Char(' ') + note;
    return shared;
}

PanelController::HandOff PanelController::beginHandOff(const PasteOptions& requested) {
    HandOff handOff;
    if (m_model) handOff.placement = m_model->placement();
    handOff.options = aimedAtPreviousApp(requested);
    if (m_previousApp && !m_previousApp->name.empty()) handOff.destinationName = m_previousApp->name;
    handOff.application = m_previousApp;
    // Read before the panel goes: hiding our window gives the front away only later.
    handOff.thisAppIsActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    closePopover(QStringLiteral("action"));
    return handOff;
}

void PanelController::deliver(const PasteOptions& requested, PasteFunction paste, ToastFunction toast) {
    HandOff handOff = beginHandOff(requested);
    QPointer<PanelController> self(this);
    m_focusReturn.run(handOff.application, handOff.thisAppIsActive, m_services.ownProcess,
                      [self, handOff, paste = std::move(paste), toast = std::move(toast)] {
                          if (!self) return;
                          paste(handOff.options, [self, handOff, toast](const PasteReport& report) {
                              if (!self) return;
                              Log::notice(Log::Category::paste)
                                  << "Paste outcome: " << std::string(PasteOutcomes::name(report.outcome));
                              const std::optional<ToastText> text =
                                  toast(report, handOff.options,
                                        sharedToast(report, handOff.destinationName, handOff.options.pasteKey));
                              if (text) self->showToast(handOff.placement, text->title, text->detail);
                          });
                      });
}

void PanelController::paste(const ClipItem& item, const PasteOptions& options) {
    deliver(
        options,
        [this, item](const PasteOptions& used, std::function<void(PasteReport)> done) {
            m_services.paster.paste(item, used, std::move(done));
        },
        [item](const PasteReport& report, const PasteOptions&, std::optional<ToastText> shared) {
            return report.outcome == PasteOutcome::failed ? std::optional(failedItemToast(item)) : shared;
        });
}

void PanelController::pasteAll(const std::vector<ClipItem>& items, const PasteOptions& options) {
    const auto count = std::int64_t(items.size());
    deliver(
        options,
        [this, items](const PasteOptions& used, std::function<void(PasteReport)> done) {
            m_services.paster.pasteAll(items, used, std::move(done));
        },
        [count, first = firstPartCount(items, options.format)](const PasteReport& report, const PasteOptions&,
                                                               std::optional<ToastText> shared) {
            if (std::optional<ToastText> own = pasteAllToast(report, count)) return own;
            // The outcomes that leave the items on the clipboard: only the first part is there.
            if (shared && first) return std::optional(partlyCopied(std::move(*shared), *first, count));
            return shared;
        });
}

void PanelController::pasteInOrder(const std::vector<ClipItem>& items, const PasteOptions& options) {
    if (items.empty()) return;
    HandOff handOff = beginHandOff(options);
    QPointer<PanelController> self(this);
    m_focusReturn.run(handOff.application, handOff.thisAppIsActive, m_services.ownProcess, [self, handOff, items] {
        if (!self) return;
        // The history shows the items at its top in the order chosen.
        for (auto item = items.rbegin(); item != items.rend(); ++item) self->m_services.history.moveToTop(item->id);
        self->m_services.paster.paste(
            items.front(), handOff.options, [self, handOff, items](const PasteReport& report) {
                if (!self) return;
                Log::info(Log::Category::paste)
                    << "Paste in Order: first of " << std::int64_t(items.size()) << " items, outcome "
                    << std::string(PasteOutcomes::name(report.outcome));
                if (report.outcome == PasteOutcome::pasted) {
                    PasteQueue* queue = self->pasteQueue();
                    if (!queue) {
                        explainPasteInOrderPermission();
                        return;
                    }
                    queue->start(items, handOff.options, handOff.placement, [](bool started) {
                        if (!started) explainPasteInOrderPermission();
                    });
                    return;
                }
                // A failed first paste deserves the same explanation as a single paste.
                const std::optional<ToastText> text =
                    report.outcome == PasteOutcome::failed
                        ? std::optional(failedItemToast(items.front()))
                        : sharedToast(report, handOff.destinationName, handOff.options.pasteKey);
                if (text) self->showToast(handOff.placement, text->title, text->detail);
            });
    });
}

void PanelController::copy(const ClipItem& item, const PasteOptions& options) {
    std::optional<Placement> placement;
    if (m_model) placement = m_model->placement();
    // The item goes to the clipboard alone: a key that pastes the primary selection is no help.
    std::optional<PasteKey> key = aimedAtPreviousApp(options).pasteKey;
    if (key && key->pastesPrimarySelection) key.reset();
    closePopover(QStringLiteral("action"));
    m_services.paster.copy(item, options, [self = QPointer<PanelController>(this), placement, key] {
        if (self)
            self->showToast(placement, localized("Copied"),
                            localizedFormat("Press %@ to paste it anywhere.", {pasteKeyName(key).toStdString()}));
    });
}

void PanelController::stopPasteInOrder() {
    if (m_pasteQueue) m_pasteQueue->stop();
}

PasteQueue* PanelController::pasteQueue() {
    const Platform& platform = m_services.platform;
    if (!platform.keyListener || !platform.keys || !platform.keyboardLayout) return nullptr;
    if (!m_pasteQueue)
        m_pasteQueue = std::make_unique<PasteQueue>(
            m_services.paster,
            PasteQueue::Services{*platform.keyListener, *platform.keys, *platform.keyboardLayout, platform.announcer,
                                 platform.screens, m_services.clock, m_services.scheduler});
    return m_pasteQueue.get();
}

void PanelController::showToast(const std::optional<Placement>& placement, const QString& title,
                                const QString& detail) {
    if (!m_toastPanel) {
        // Under the panel and its side panels, should one open before the toast has gone.
        m_toastPanel = std::make_unique<OverlayPanel>(m_services.scheduler, OverlayPanel::statusLevel);
        m_toastPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QSize size = m_toastPanel->setContent(new PasteToast(title, detail));
    Screens& screens = m_services.platform.screens;
    const ScreenSpace space(screens.screens(), screens.activeWindowFrame());
    const ScreenLayout layout = space.layout();
    const QRectF anchor = placement ? placement->anchorRect : QRectF();
    // The screen of the anchor; when it lies on none (a monitor went away), that of the panel if one is open again,
    // else the main screen.
    const ScreenFrame* screen = layout.screenContaining(anchor.topLeft());
    if (QWidget* window = m_presenter.window(); !screen && window)
        screen = layout.screenContaining(space.toPlacement(QRectF(window->geometry()).center()));
    if (!screen) screen = layout.mainScreen();
    m_toastPanel->resize(size);
    if (screen) {
        const QPointF origin = PlacementCalculator::toastOrigin(QSizeF(size), anchor, screen->visibleFrame);
        m_toastPanel->move(space.fromPlacement(QRectF(origin, QSizeF(size))).topLeft().toPoint());
    }
    m_toastPanel->fadeIn();
    Announcer& announcer = m_services.platform.announcer;
    announcer.post(title + QStringLiteral(". ") + detail, Announcer::highPriority);
    m_toastHide.cancel();
    m_toastHide = m_services.scheduler.after(announcer.isListening() ? toastSpokenDuration : toastDuration,
                                             [self = QPointer<PanelController>(this)] {
                                                 if (self && self->m_toastPanel) self->m_toastPanel->fadeOut();
                                             });
}

void PanelController::explainPasteInOrderPermission() {
    // Linux has no permission to grant here: the desktop (a Wayland session, say) does not let keys be watched.
    auto* alert = new QMessageBox(QMessageBox::Information, localized("Vanto"),
                                  localized("Paste in Order needs to see when you press Ctrl+V"), QMessageBox::Ok);
    alert->setInformativeText(
        localized("The first item was pasted. To paste the rest one by one, Vanto must see "
                  "your key presses, which this desktop doesn’t allow."));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    alert->raise();
    alert->activateWindow();
}

}  // namespace vanto
