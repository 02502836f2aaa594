/*
 * Keeps a tray icon in step with the history's pause and store state, and fills one long-lived
 * menu from the rows StatusMenu works out. update() makes or drops the icon; signals from the
 * history and the view environment then lead to refreshIcon(), which touches the icon and tooltip
 * only where they differ from what is shown. Opening the menu runs rebuildMenu(), which passes
 * each row of currentRows() to addRow(). A chosen row ends in one of m_callbacks, with a recent
 * item first looked up again by its ID in pasteRecent().
 */
#include "app/startup/StatusItemController.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/words/PauseChoice.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/item/RowIcon.h"
#include "app/startup/MenuBarIcon.h"
#include "platform/KeyboardLayout.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidgetAction>

namespace vanto {

namespace {

constexpr double refreshDelay = 0.5;

// A colour's swatch as a menu icon, drawn as its row in the panel draws it, at one and two device pixels a pixel.
QIcon swatchIcon(const ColorValue& color) {
    constexpr QSizeF side(16, 16);
    const QSizeF swatch = RowIcon::size(RowIcon::Look::colorSwatch);
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        // At scale 2 this is 32 by 32 device pixels, and the ratio set next lets the painter go on
        // in the same 16 by 16 coordinates.
        QPixmap pixmap((side * scale).toSize());
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const QPointF inset((side.width() - swatch.width()) / 2, (side.height() - swatch.height()) / 2);
        RowIcon::paintSwatch(painter, QRectF(inset, swatch), color, false, Theme::current());
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

StatusItemController::StatusItemController(const ClipHistory& history, const AppSettings& settings,
                                           KeyboardLayout& keyboardLayout, const Clock& clock, Scheduler& scheduler,
                                           QObject* parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_keyboardLayout(keyboardLayout),
      m_clock(clock),
      m_scheduler(scheduler) {
    m_menu.setToolTipsVisible(true);
    connect(&m_menu, &QMenu::aboutToShow, this, &StatusItemController::rebuildMenu);
    // The end may have moved without the pause starting or stopping, so the refresh pending for
    // the old end is replaced too.
    connect(&history, &ClipHistory::pausedUntilChanged, this, [this] {
        refreshIcon();
        scheduleResumeRefresh();
    });
    // The icon's colours follow the desktop's light or dark scheme.
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &StatusItemController::refreshIcon);
    connect(&history, &ClipHistory::isWaitingForStoreChanged, this, &StatusItemController::refreshIcon);
}

StatusItemController::~StatusItemController() {
    // The pending call captures this, so it must not run after the destructor.
    m_iconRefresh.cancel();
}

void StatusItemController::update() {
    if (m_settings.showsMenuBarItem() && !m_trayIcon) {
        m_trayIcon = std::make_unique<QSystemTrayIcon>();
        // A new tray icon has no drawing yet: without this reset, refreshIcon() would skip it when
        // the state equals what the removed icon last showed.
        m_shownIcon.reset();
        // The tray icon does not take ownership of the menu, so m_menu survives its removal and
        // serves the next one.
        m_trayIcon->setContextMenu(&m_menu);
        // A click opens the menu too, as the item's only purpose is its menu.
        connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger) m_menu.popup(QCursor::pos());
        });
        refreshIcon();
        m_trayIcon->show();
        // A pause already running when the controller was made sent it no signal, so its end is
        // scheduled here.
        scheduleResumeRefresh();
    } else if (!m_settings.showsMenuBarItem() && m_trayIcon) {
        m_trayIcon.reset();
    }
    refreshIcon();
}

void StatusItemController::refreshIcon() {
    if (!m_trayIcon) return;
    const bool paused = m_history.isPaused();
    const std::pair shown(paused, ViewEnvironment::shared().appearance().isDark);
    // Drawing the icon renders it at every size a tray may ask for: a change of the pause's end alone (a burst of
    // pauses from outside) draws nothing.
    if (shown != m_shownIcon) {
        m_trayIcon->setIcon(MenuBarIcon::icon(shown.first, shown.second));
        m_shownIcon = shown;
    }
    // Built and compared apart from the icon, since the store's wait can change while the pause
    // and the scheme stay the same.
    QString toolTip = MenuBarIcon::accessibleName(paused);
    if (m_history.isWaitingForStore())
        toolTip +=
            QLatin1Char('\n') + StatusMenu::notSavingText(m_history.storeWait() == ClipHistory::StoreWait::fileLocked);
    if (toolTip != m_trayIcon->toolTip()) m_trayIcon->setToolTip(toolTip);
}

// Reads the history, settings, clock and keyboard layout afresh on each call, so a changed hot key
// or layout shows at the next opening.
std::vector<StatusMenu::Row> StatusItemController::currentRows() const {
    const HotKey& hotKey = m_settings.hotKey();
    return StatusMenu::rows(StatusMenu::State{
        .items = m_history.items(),
        .pausedUntil = m_history.pausedUntil(),
        .isNotSaving = m_history.isWaitingForStore(),
        .isFileLocked = m_history.storeWait() == ClipHistory::StoreWait::fileLocked,
        .now = m_clock.now(),
        .pasteMode = m_settings.pasteMode(),
        .hotKeyText = m_showsHotKey ? QString::fromStdString(
                                          hotKey.displayString(m_keyboardLayout.character(hotKey.keyCode, false)))
                                    : QString(),
    });
}

void StatusItemController::rebuildMenu() {
    // Deletes the actions the menu owns. A submenu's action belongs to the submenu instead, which
    // would otherwise stay a child of m_menu and pile up with each opening.
    m_menu.clear();
    // The pause submenu of the previous opening goes with its row.
    qDeleteAll(m_menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    for (const StatusMenu::Row& row : currentRows()) addRow(row);
}

void StatusItemController::addRow(const StatusMenu::Row& row) {
    using Kind = StatusMenu::Row::Kind;
    const QString text = row.shortcutText.isEmpty() ? row.title : row.title + QLatin1Char('\t') + row.shortcutText;
    const auto addCommand = [this](QMenu& menu, const QString& title, std::function<void()> command) {
        QAction* action = menu.addAction(title);
        connect(action, &QAction::triggered, this, std::move(command));
        return action;
    };
    // The member is looked up when the row is chosen, not when it is built; a callback left unset
    // makes the row do nothing.
    const auto callback = [this](std::function<void()> Callbacks::*member) {
        return [this, member] {
            if (m_callbacks.*member) (m_callbacks.*member)();
        };
    };
    switch (row.kind) {
        case Kind::separator:
            m_menu.addSeparator();
            return;
        case Kind::about:
            addCommand(m_menu, text, callback(&Callbacks::showAbout));
            return;
        case Kind::open:
            addCommand(m_menu, text, callback(&Callbacks::open));
            return;
        case Kind::settings:
            addCommand(m_menu, text, callback(&Callbacks::showSettings));
            return;
        case Kind::quit:
            addCommand(m_menu, text, callback(&Callbacks::quit));
            return;
        case Kind::resume:
            addCommand(m_menu, text, callback(&Callbacks::resume));
            return;
        case Kind::notSavingLine:
        case Kind::pausedLine: {
            auto* label = new QLabel(text);
            QFont font = label->font();
            font.setPointSizeF(font.pointSizeF() * 0.85);
            label->setFont(font);
            label->setEnabled(false);
            label->setContentsMargins(8, 2, 8, 2);
            auto* line = new QWidgetAction(&m_menu);
            line->setDefaultWidget(label);
            line->setText(text);
            line->setEnabled(false);
            m_menu.addAction(line);
            return;
        }
        case Kind::pause: {
            auto* choices = new QMenu(text, &m_menu);
            for (const PauseChoice choice : PauseChoices::allCases)
                addCommand(*choices, PauseChoices::title(choice), [this, choice] {
                    // The end is worked out from the time of the click, so a menu left open for a
                    // while does not cut the pause short.
                    if (m_callbacks.pause) m_callbacks.pause(PauseChoices::end(choice, m_clock.now()));
                });
            m_menu.addMenu(choices);
            return;
        }
        case Kind::recentHeader:
            m_menu.addAction(text)->setEnabled(false);
            return;
        case Kind::recent: {
            // A copied "&" is text, not a menu mnemonic.
            QString title = row.title;
            // "R&D" becomes "R&&D", which the menu shows as "R&D".
            title.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* action =
                m_menu.addAction(row.swatch ? swatchIcon(*row.swatch) : Symbols::qicon(row.symbolName), title);
            action->setToolTip(row.toolTip);
            // Only the ID goes into the action, as text that pasteRecent() parses back.
            action->setData(QString::fromStdString(row.itemID->text()));
            connect(action, &QAction::triggered, this, [this, action] { pasteRecent(action->data()); });
            return;
        }
    }
}

void StatusItemController::pasteRecent(const QVariant& itemID) {
    // The menu keeps no copy of what it listed: an item that has gone, been wiped or run out since is not pasted.
    const std::optional<Uuid> id = Uuid::parse(itemID.toString().toStdString());
    const std::optional<ClipItem> item = id ? m_history.item(*id) : std::nullopt;
    if (!item || item->isPlaceholder()) return;
    // The expiry is checked against the time of the click; an item that expires at exactly that
    // moment counts as run out.
    if (item->expiresAt && *item->expiresAt <= m_clock.now()) return;
    if (m_callbacks.paste) m_callbacks.paste(*item);
}

void StatusItemController::scheduleResumeRefresh() {
    // Cancelling before the early return below means that a pause lifted by hand leaves no refresh
    // pending.
    m_iconRefresh.cancel();
    const std::optional<Date> until = m_history.pausedUntil();
    const Date now = m_clock.now();
    if (!until || *until <= now) return;
    m_iconRefresh = m_scheduler.after(Seconds(*until - now + refreshDelay), [this] { refreshIcon(); });
}

}  // namespace vanto
