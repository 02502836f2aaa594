#pragma once

#include "core/model/ClipItem.h"
#include "core/model/ColorValue.h"
#include "core/settings/PasteMode.h"
#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vanto::StatusMenu {

// The Recent section lists at most this many items.
inline constexpr std::size_t recentCount = 3;
// Longer titles are cut to one character less and "…".
inline constexpr std::size_t titleLimit = 44;

// One row of the tray menu, as the menu is built each time it opens.
struct Row {
    enum class Kind {
        about,
        separator,
        notSavingLine,
        pausedLine,
        open,
        pause,
        resume,
        recentHeader,
        recent,
        settings,
        quit
    };

    Kind kind = Kind::separator;
    QString title{};
    // Keys shown beside the title (the global hot key for open).
    QString shortcutText{};
    // For recent rows: the item listed, its kind's symbol and what choosing it does ("Paste" or "Copy").
    std::optional<Uuid> itemID{};
    QString symbolName{};
    QString toolTip{};
    // A colour's row shows a swatch of it in place of the symbol, as its row in the panel does.
    std::optional<ColorValue> swatch{};

    friend bool operator==(const Row&, const Row&) = default;
};

// What the menu shows.
struct State {
    const std::vector<ClipItem>& items;
    std::optional<Date> pausedUntil{};
    // The history has no store yet, or another program holds its file locked: copies are not being saved.
    bool isNotSaving = false;
    bool isFileLocked = false;
    Date now{};
    PasteMode pasteMode = PasteMode::pasteIntoApp;
    // The global hot key as the key names show it ("Shift+Super+V").
    QString hotKeyText{};
    QTimeZone zone = QTimeZone::systemTimeZone();
    QLocale locale = QLocale::system();
};

// The rows, top to bottom: About, the not-saving line while copies are not saved, the paused line while paused, Open,
// Pause (or Resume), the Recent section (only when there is something to list), Settings…, Quit.
std::vector<Row> rows(const State& state);

// "History isn’t being saved" (with why when another program holds the file locked): the not-saving line, and the
// tray's tooltip while it holds.
QString notSavingText(bool isFileLocked);

// The first `recentCount` items, newest first, that are not placeholders.
std::vector<const ClipItem*> recentItems(const std::vector<ClipItem>& items);
// What a recent row says of the item: its title, but a colour's text as copied (as its row in the panel and what the
// menu pastes), cut as cutTitle does.
QString recentTitle(const ClipItem& item);
// The title as listed: whole up to titleLimit characters, else its first titleLimit - 1 and "…"; never more bytes
// than a label's budget.
QString cutTitle(const std::string& title);
// "Paused until 15:15" for an hour or more left, else "Paused · resumes in 59:59".
QString pausedText(Date until, Date now, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                   const QLocale& locale = QLocale::system());
// The symbol of a recent row: "photo" or "doc" for media, else the kind's own.
QString symbolName(const ClipItem& item);

}  // namespace vanto::StatusMenu
