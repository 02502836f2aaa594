#include "app/gui/panel/PanelHandOff.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/paste/Paster.h"
#include "app/base/words/Texts.h"
#include "app/gui/panel/ToastWindow.h"
#include "core/paste/PasteDestination.h"
#include "core/support/Log.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

namespace vanto {

PanelHandOff::PanelHandOff(Services services, ClosePanel closePanel, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_closePanel(std::move(closePanel)),
      m_focusReturn(m_services.workspace, m_services.clock, m_services.scheduler) {}

PanelHandOff::~PanelHandOff() = default;

PasteOptions PanelHandOff::aimedAt(const std::optional<RunningApplication>& application,
                                   const PasteOptions& requested) {
    PasteOptions options = requested;
    const std::optional<std::string> bundleID =
        application && !application->bundleID.empty() ? std::optional(application->bundleID) : std::nullopt;
    options.destination = PasteDestinations::from(bundleID, application && application->isTerminalEmulator);
    options.pasteKey = PasteKeys::of(options.destination, bundleID);
    options.targetProcessID = std::nullopt;
    options.targetClient = std::nullopt;
    if (application && application->pid != 0) options.targetProcessID = application->pid;
    if (application && application->client != 0) options.targetClient = application->client;
    return options;
}

PanelHandOff::HandOff PanelHandOff::begin(const Origin& origin, const PasteOptions& requested) {
    HandOff handOff;
    handOff.placement = origin.placement;
    handOff.options = aimedAt(origin.application, requested);
    if (origin.application && !origin.application->name.empty()) handOff.destinationName = origin.application->name;
    handOff.application = origin.application;
    // Read before the panel goes: hiding our window gives the front away only later.
    handOff.thisAppIsActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    m_closePanel(QStringLiteral("action"));
    return handOff;
}

void PanelHandOff::deliver(const Origin& origin, const PasteOptions& requested, PasteFunction paste,
                           ToastFunction toast) {
    HandOff handOff = begin(origin, requested);
    QPointer<PanelHandOff> self(this);
    m_focusReturn.run(handOff.application, handOff.thisAppIsActive, m_services.ownProcess,
                      [self, handOff, paste = std::move(paste), toast = std::move(toast)] {
                          if (!self) return;
                          paste(handOff.options, [self, handOff, toast](const PasteReport& report) {
                              if (!self) return;
                              Log::notice(Log::Category::paste)
                                  << "Paste outcome: " << std::string(PasteOutcomes::name(report.outcome));
                              const std::optional<PasteToasts::Text> text =
                                  toast(report, handOff.options,
                                        PasteToasts::shared(report, handOff.destinationName, handOff.options.pasteKey,
                                                            handOff.application.has_value()));
                              if (text) self->m_services.toast.show(handOff.placement, text->title, text->detail);
                          });
                      });
}

void PanelHandOff::paste(const Origin& origin, const ClipItem& item, const PasteOptions& options) {
    deliver(
        origin, options,
        [this, item](const PasteOptions& used, std::function<void(PasteReport)> done) {
            m_services.paster.paste(item, used, std::move(done));
        },
        [item](const PasteReport& report, const PasteOptions&, std::optional<PasteToasts::Text> shared) {
            return report.outcome == PasteOutcome::failed ? std::optional(PasteToasts::failedItem(item)) : shared;
        });
}

void PanelHandOff::pasteAll(const Origin& origin, const std::vector<ClipItem>& items, const PasteOptions& options) {
    const auto count = std::int64_t(items.size());
    deliver(
        origin, options,
        [this, items](const PasteOptions& used, std::function<void(PasteReport)> done) {
            m_services.paster.pasteAll(items, used, std::move(done));
        },
        [count, first = PasteToasts::firstPartCount(items, options.format)](
            const PasteReport& report, const PasteOptions&, std::optional<PasteToasts::Text> shared) {
            if (std::optional<PasteToasts::Text> own = PasteToasts::pasteAll(report, count)) return own;
            // The outcomes that sent no key leave only the first part on the clipboard. (Where the key went out,
            // the parts went one after another until the destination did not read one.)
            if (shared && first && !PasteOutcomes::keyWentOut(report.outcome))
                return std::optional(PasteToasts::partlyCopied(std::move(*shared), *first, count));
            return shared;
        });
}

void PanelHandOff::pasteInOrder(const Origin& origin, const std::vector<ClipItem>& items, const PasteOptions& options) {
    if (items.empty()) return;
    HandOff handOff = begin(origin, options);
    QPointer<PanelHandOff> self(this);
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
                const std::optional<PasteToasts::Text> text =
                    report.outcome == PasteOutcome::failed
                        ? std::optional(PasteToasts::failedItem(items.front()))
                        : PasteToasts::shared(report, handOff.destinationName, handOff.options.pasteKey,
                                              handOff.application.has_value());
                if (text) self->m_services.toast.show(handOff.placement, text->title, text->detail);
            });
    });
}

void PanelHandOff::copy(const Origin& origin, const ClipItem& item, const PasteOptions& options) {
    // The item goes to the clipboard alone: a key that pastes the primary selection is no help.
    std::optional<PasteKey> key = aimedAt(origin.application, options).pasteKey;
    if (key && key->pastesPrimarySelection) key.reset();
    m_closePanel(QStringLiteral("action"));
    m_services.paster.copy(item, options, [self = QPointer<PanelHandOff>(this), placement = origin.placement, key] {
        if (self)
            self->m_services.toast.show(
                placement, localized("Copied"),
                localizedFormat("Press %@ to paste it anywhere.", {PasteToasts::pasteKeyName(key).toStdString()}));
    });
}

void PanelHandOff::stopPasteInOrder() {
    if (m_pasteQueue) m_pasteQueue->stop();
}

PasteQueue* PanelHandOff::pasteQueue() {
    if (!m_services.pasteInOrder) return nullptr;
    if (!m_pasteQueue) m_pasteQueue = std::make_unique<PasteQueue>(m_services.paster, *m_services.pasteInOrder);
    return m_pasteQueue.get();
}

void PanelHandOff::explainPasteInOrderPermission() {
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
