#include "app/startup/StatusMenu.h"

#include "app/base/words/KindNames.h"
#include "app/base/words/LocalTime.h"
#include "app/base/words/ShownText.h"
#include "app/base/words/Texts.h"
#include "core/model/RelativeTime.h"

namespace vanto::StatusMenu {

namespace {

constexpr double secondsPerHour = 3600.0;

Row row(Row::Kind kind, QString title = {}, QString shortcutText = {}) {
    return Row{.kind = kind, .title = std::move(title), .shortcutText = std::move(shortcutText)};
}

}  // namespace

std::vector<Row> rows(const State& state) {
    const bool isPaused = state.pausedUntil && *state.pausedUntil > state.now;
    std::vector<Row> rows;
    rows.push_back(row(Row::Kind::about, localized("About Vanto")));
    rows.push_back(row(Row::Kind::separator));
    if (state.isNotSaving) rows.push_back(row(Row::Kind::notSavingLine, notSavingText(state.isFileLocked)));
    if (isPaused)
        rows.push_back(row(Row::Kind::pausedLine, pausedText(*state.pausedUntil, state.now, state.zone, state.locale)));
    rows.push_back(row(Row::Kind::open, localized("Open Vanto"), state.hotKeyText));
    rows.push_back(isPaused ? row(Row::Kind::resume, localized("Resume Capture"))
                            : row(Row::Kind::pause, localized("Pause Capture")));

    const std::vector<const ClipItem*> recent = recentItems(state.items);
    if (!recent.empty()) {
        rows.push_back(row(Row::Kind::separator));
        rows.push_back(row(Row::Kind::recentHeader, localized("Recent")));
        const QString toolTip = localized(state.pasteMode == PasteMode::copyOnly ? "Copy" : "Paste");
        for (const ClipItem* item : recent) {
            Row recentRow = row(Row::Kind::recent, recentTitle(*item));
            recentRow.itemID = item->id;
            recentRow.symbolName = symbolName(*item);
            if (const ColorValue* color = item->content.asColor()) recentRow.swatch = *color;
            recentRow.toolTip = toolTip;
            rows.push_back(std::move(recentRow));
        }
    }

    rows.push_back(row(Row::Kind::separator));
    rows.push_back(row(Row::Kind::settings, localized("Settings…"), QStringLiteral("Ctrl+,")));
    rows.push_back(row(Row::Kind::separator));
    rows.push_back(row(Row::Kind::quit, localized("Quit Vanto"), QStringLiteral("Ctrl+Q")));
    return rows;
}

QString notSavingText(bool isFileLocked) {
    return isFileLocked ? localized("History isn’t being saved: file in use") : localized("History isn’t being saved");
}

std::vector<const ClipItem*> recentItems(const std::vector<ClipItem>& items) {
    std::vector<const ClipItem*> recent;
    for (const ClipItem& item : items) {
        if (recent.size() == recentCount) break;
        if (!item.isPlaceholder()) recent.push_back(&item);
    }
    return recent;
}

QString recentTitle(const ClipItem& item) {
    const ColorValue* color = item.content.asColor();
    return cutTitle(color ? color->string(std::nullopt) : item.title());
}

QString cutTitle(const std::string& title) {
    // Within the label budget's bytes too: one character can be megabytes of combining marks.
    if (TextBudget{labelBudget.bytes, titleLimit, titleLimit}.cut(title).size() == title.size())
        return QString::fromStdString(title);
    return shownText(title, {labelBudget.bytes, titleLimit - 1, titleLimit - 1});
}

QString pausedText(Date until, Date now, const QTimeZone& zone, const QLocale& locale) {
    const double left = until - now;
    if (left >= secondsPerHour)
        return localizedFormat("Paused until %@", {LocalTime::shortTime(until, zone, locale).toStdString()});
    return localizedFormat("Paused · resumes in %@", {RelativeTime::countdown(left)});
}

QString symbolName(const ClipItem& item) {
    if (item.kind() == ClipKind::media) return item.isVisualMedia() ? QStringLiteral("photo") : QStringLiteral("doc");
    return KindNames::symbolName(item.kind());
}

}  // namespace vanto::StatusMenu
