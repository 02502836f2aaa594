// The tray menu's rows, cut titles and paused line, the pause ends, the intents' answers and the command line,
// in a fixed time zone and locale.
#include "app/base/services/AppIntents.h"
#include "app/base/services/IntentTarget.h"
#include "app/base/words/LocalTime.h"
#include "app/base/words/PauseChoice.h"
#include "app/startup/CommandLine.h"
#include "app/startup/Launcher.h"
#include "app/startup/StatusMenu.h"
#include "platform/fake/FakeApplicationBus.h"

#include <gtest/gtest.h>
#include <QTextStream>

#include <string>
#include <vector>

using namespace vanto;

namespace {

// A fixed zone and locale keep the expected texts the same on every machine. Berlin also has
// daylight saving, which the pause test needs for the night of 30 to 31 March 2024.
const QTimeZone berlin("Europe/Berlin");
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Reads the numbers as wall-clock time in Berlin, with no seconds. In May that is two hours ahead
// of UTC, so 12:00 on 1 May 2024 becomes the moment 10:00 UTC.
Date berlinTime(int year, int month, int day, int hour, int minute) {
    return LocalTime::date(QDateTime(QDate(year, month, day), QTime(hour, minute), berlin));
}

// The key is built from the text, so items with different texts differ in their keys too. The text
// is copied into the content, not moved, because the key still needs it afterwards.
ClipItem textItem(std::string text) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = text}), .contentKey = "text:" + text};
}

// Makes a placeholder. What counts in these tests is that expiredAt is set at all, and the item
// comes by value, so the caller's own stays as it was.
ClipItem expired(ClipItem item) {
    item.expiredAt = Date{1.0};
    return item;
}

// Reduces the rows to their kinds, so one comparison checks which rows there are and in which
// order.
std::vector<StatusMenu::Row::Kind> kinds(const std::vector<StatusMenu::Row>& rows) {
    std::vector<StatusMenu::Row::Kind> result;
    for (const StatusMenu::Row& row : rows) result.push_back(row.kind);
    return result;
}

// Picks the titles of the history rows in menu order, leaving out the header, the commands and the
// separators.
std::vector<QString> recentTitles(const std::vector<StatusMenu::Row>& rows) {
    std::vector<QString> result;
    for (const StatusMenu::Row& row : rows)
        if (row.kind == StatusMenu::Row::Kind::recent) result.push_back(row.title);
    return result;
}

TEST(StatusMenu, RowsFollowThePauseAndTheHistory) {
    using Kind = StatusMenu::Row::Kind;
    const Date now = berlinTime(2024, 5, 1, 12, 0);
    const std::vector<ClipItem> none;
    // A history that holds nothing but placeholders has to give the same menu as an empty one.
    const std::vector<ClipItem> placeholders = {expired(textItem("a")), expired(textItem("b"))};
    // Placeholders stand first and in the middle on purpose. Taking the first three items and
    // filtering afterwards would list just "one" and "two"; filtering first gives "one", "two" and
    // "three", and leaves "four" out.
    const std::vector<ClipItem> items = {expired(textItem("gone")),     textItem("one"),   textItem("two"),
                                         expired(textItem("gone too")), textItem("three"), textItem("four")};

    // Nothing to list: no Recent header, and no separator for it.
    const std::vector<Kind> plain = {Kind::about,     Kind::separator, Kind::open,      Kind::pause,
                                     Kind::separator, Kind::settings,  Kind::separator, Kind::quit};
    // With no pausedUntil given there is no pause, so the Pause row appears.
    EXPECT_EQ(kinds(StatusMenu::rows({.items = none, .now = now})), plain);
    EXPECT_EQ(kinds(StatusMenu::rows({.items = placeholders, .now = now})), plain);

    // Paused: the paused line and Resume instead of the Pause submenu; the first three items that are not
    // placeholders, newest first.
    const auto paused =
        StatusMenu::rows({.items = items, .pausedUntil = now + 600.0, .now = now, .zone = berlin, .locale = english});
    // The paused line pushes the rows after it down by one: Open is at index 3 here, and the first
    // recent row at index 7 instead of 6.
    EXPECT_EQ(kinds(paused),
              (std::vector<Kind>{Kind::about, Kind::separator, Kind::pausedLine, Kind::open, Kind::resume,
                                 Kind::separator, Kind::recentHeader, Kind::recent, Kind::recent, Kind::recent,
                                 Kind::separator, Kind::settings, Kind::separator, Kind::quit}));
    EXPECT_EQ(recentTitles(paused), (std::vector<QString>{"one", "two", "three"}));
    // 600 seconds are left, which reads as ten minutes and no seconds.
    EXPECT_EQ(paused[2].title, "Paused · resumes in 10:00");
    // The row carries the ID of the item it shows. Index 7 is "one", which is items[1], because
    // the placeholder at items[0] was skipped.
    EXPECT_EQ(paused[7].itemID, items[1].id);

    // A pause whose end has passed is no pause.
    EXPECT_EQ(StatusMenu::rows({.items = none, .pausedUntil = now - 1.0, .now = now})[3].kind, Kind::pause);
}

TEST(StatusMenu, RowsCarryTheHotKeyTheToolTipAndTheSymbol) {
    const std::vector<ClipItem> items = {textItem("one")};
    const auto rows = StatusMenu::rows(
        {.items = items, .now = Date{0.0}, .pasteMode = PasteMode::copyOnly, .hotKeyText = "Shift+Super+V"});
    // Without a pause the order is About, separator, Open, Pause, separator, Recent header, first
    // item. So Open is at index 2 and the item at index 6.
    EXPECT_EQ(rows[2].title, "Open Vanto");
    EXPECT_EQ(rows[2].shortcutText, "Shift+Super+V");
    EXPECT_EQ(rows[6].toolTip, "Copy");
    EXPECT_EQ(rows[6].symbolName, "text.alignleft");
    // Without a paste mode in the input the row promises to paste; the copy-only mode above turns
    // the tip into "Copy".
    EXPECT_EQ(StatusMenu::rows({.items = items, .now = Date{0.0}})[6].toolTip, "Paste");
}

// A colour reads as its row in the panel shows it, in the notation it was copied in, beside a swatch of itself.
TEST(StatusMenu, AColourShowsItsCopiedTextAndItsOwnSwatch) {
    // The result of parse is dereferenced unchecked, so the text here must be a notation it
    // accepts.
    const ColorValue hsl = *ColorValue::parse("hsl(210 50% 40%)");
    const std::vector<ClipItem> items = {ClipItem{.content = ClipContent::color(hsl), .contentKey = "color:hsl"},
                                         textItem("one")};
    const auto rows = StatusMenu::rows({.items = items, .now = Date{0.0}});
    EXPECT_EQ(recentTitles(rows), (std::vector<QString>{"hsl(210 50% 40%)", "one"}));
    // An assertion that stops the test, because the next line dereferences the swatch.
    ASSERT_TRUE(rows[6].swatch);
    // Both sides are written as hex, so the colours are compared by what they show and not by the
    // notation they were copied in.
    EXPECT_EQ(rows[6].swatch->string(ColorFormat::hex), hsl.string(ColorFormat::hex));
    EXPECT_FALSE(rows[7].swatch);
}

// The ellipsis counts towards the limit. 44 letters stay whole, while 45 become 43 letters and the
// ellipsis, 44 characters again.
TEST(StatusMenu, TitlesLongerThanFortyFourCharactersAreCut) {
    const std::string exact(44, 'a');
    EXPECT_EQ(StatusMenu::cutTitle(exact), QString::fromStdString(exact));
    EXPECT_EQ(StatusMenu::cutTitle(exact + "b"), QString::fromStdString(std::string(43, 'a')) + "…");
    // Characters are what a reader sees: a flag is one, however many code points it takes.
    std::string flags;
    // A flag is two code points and eight bytes in UTF-8, so 45 flags are 90 code points and 360
    // bytes. Cutting by either would keep too few flags or split one; cutting by visible
    // characters keeps 43.
    for (int i = 0; i < 45; ++i) flags += "🇩🇪";
    std::string cut;
    for (int i = 0; i < 43; ++i) cut += "🇩🇪";
    EXPECT_EQ(StatusMenu::cutTitle(flags), QString::fromStdString(cut) + "…");
    // One character of two million marks is cut too, inside, before it reaches the menu.
    std::string stacked = "a";
    // Each round adds a combining acute accent, two bytes in UTF-8. All of them join the "a" into
    // one visible character of about four million bytes, which a limit on characters alone would
    // let through.
    for (int i = 0; i < 2'000'000; ++i) stacked += "\xCC\x81";
    const QString shown = StatusMenu::cutTitle(stacked);
    // The bound is in bytes and includes the three of the ellipsis.
    EXPECT_LE(shown.toUtf8().size(), 260);
    EXPECT_TRUE(shown.endsWith("…"));
}

TEST(StatusMenu, PausedTextShowsACountdownBelowAnHour) {
    const Date now = berlinTime(2024, 5, 1, 14, 0);
    // The remaining seconds are rounded up for display, so 3599.5 reads as 60:00. The choice
    // between countdown and end time goes by the unrounded value, which is still below an hour.
    EXPECT_EQ(StatusMenu::pausedText(now + 3599.5, now, berlin, english), "Paused · resumes in 60:00");
    // From exactly 3600 seconds on, the end time is shown: 14:00 plus one hour.
    EXPECT_EQ(StatusMenu::pausedText(now + 3600.0, now, berlin, english), "Paused until 3:00 PM");
    // Rounding up keeps a pause that is still running from reading 0:00.
    EXPECT_EQ(StatusMenu::pausedText(now + 0.2, now, berlin, english), "Paused · resumes in 0:01");
    // The locale shapes the time alone: 14:00 plus two hours is written in the 24-hour form, while
    // the words around it stay as they are.
    EXPECT_EQ(StatusMenu::pausedText(now + 7200.0, now, berlin, QLocale(QLocale::German, QLocale::Germany)),
              "Paused until 16:00");
}

TEST(LocalTime, ShortTimesCarryNoSecondsInAnyLocale) {
    // The C locale's short style is "HH:mm:ss"; a plain "LANG=C" session shows times in it.
    const Date end = LocalTime::date(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 37), berlin));
    EXPECT_EQ(LocalTime::shortTime(end, berlin, QLocale::c()), "08:00");
    EXPECT_EQ(LocalTime::shortTime(end, berlin, english), "8:00 AM");
    // The pause has 7200 seconds left, so the text takes the form with the end time, and the
    // seconds must be missing there as well.
    EXPECT_EQ(StatusMenu::pausedText(end, end - 7200.0, berlin, QLocale::c()), "Paused until 08:00");
    // The end lies at 37 seconds because neither the hour 8 nor the minute 0 can produce that
    // number. It is searched for in the locale's own digits, so the check also works where those
    // are not 0 to 9.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        EXPECT_FALSE(LocalTime::shortTime(end, berlin, locale).contains(locale.toString(37)))
            << locale.name().toStdString();

    // The separator before the seconds goes with them, and so do the milliseconds, but an AM/PM
    // mark after them stays. A format without seconds comes back unchanged, quoted text included.
    // In Qt's formats two single quotes in a row stand for one quote character, so they must not
    // be taken for the end of the quoted text.
    const struct {
        const char* format;
        const char* shortened;
    } formats[] = {{"HH:mm:ss", "HH:mm"},
                   {"h:mm:ss AP", "h:mm AP"},
                   {"HH.mm.ss.zzz", "HH.mm"},
                   {"H 'h' mm", "H 'h' mm"},
                   {"h:mm:ss 'o''clock'", "h:mm 'o''clock'"}};
    for (const auto& f : formats) EXPECT_EQ(LocalTime::withoutSeconds(f.format), f.shortened) << f.format;
}

TEST(PauseChoice, EndsAfterTheDurationOrAtEightTheNextDay) {
    struct Case {
        PauseChoice choice;
        Date start;
        Date end;
    };
    // The first two cases cross midnight, so the end has to move to the next date: 23:50 plus
    // fifteen minutes is 00:05 on 2 May.
    const std::vector<Case> cases = {
        {PauseChoice::fifteenMinutes, berlinTime(2024, 5, 1, 23, 50), berlinTime(2024, 5, 2, 0, 5)},
        {PauseChoice::oneHour, berlinTime(2024, 5, 1, 23, 30), berlinTime(2024, 5, 2, 0, 30)},
        // 8.5 hours later.
        {PauseChoice::untilTomorrow, berlinTime(2024, 5, 1, 23, 30), berlinTime(2024, 5, 2, 8, 0)},
        // After midnight it is still the next calendar day: 31.5 hours, not the same morning.
        {PauseChoice::untilTomorrow, berlinTime(2024, 5, 2, 0, 30), berlinTime(2024, 5, 3, 8, 0)},
        {PauseChoice::untilTomorrow, berlinTime(2024, 5, 2, 7, 30), berlinTime(2024, 5, 3, 8, 0)},
        // The night the clocks go forward has an hour less.
        {PauseChoice::untilTomorrow, berlinTime(2024, 3, 30, 22, 0), berlinTime(2024, 3, 31, 8, 0)},
    };
    // The start is printed with the choice, because several cases share the same one and the title
    // alone would not tell which failed.
    for (const Case& c : cases)
        EXPECT_EQ(PauseChoices::end(c.choice, c.start, berlin), c.end)
            << PauseChoices::title(c.choice).toStdString() << " from " << c.start.seconds;
    // Checks the table's own last case: from 22:00 to 8:00 the clock moves ten hours, but only
    // nine pass. An end found by adding a fixed number of seconds would miss 8:00 that morning.
    EXPECT_EQ(berlinTime(2024, 3, 31, 8, 0) - berlinTime(2024, 3, 30, 22, 0), 9 * 3600.0);
}

// Time stands still at the date a test sets, so the ends computed from it can be compared exactly.
// The uptime is a constant zero.
class FixedClock : public Clock {
public:
    Date now() const override { return date; }
    Seconds uptime() const override { return Seconds(0); }
    Date date;
};

// Stands in for the running application. It keeps what the intents hand over, and remembers a
// pause just well enough to answer whether there was one to end.
class RecordingTarget : public IntentTarget {
public:
    void openFromIntent(const QString& activationToken) override { tokens.push_back(activationToken); }
    void pauseCapture(Date until) override { pausedUntil = until; }
    bool resumeCapture() override {
        // Has to be read before the reset; afterwards the answer would be false every time.
        const bool was = pausedUntil.has_value();
        pausedUntil.reset();
        return was;
    }
    std::vector<QString> tokens;
    std::optional<Date> pausedUntil;
};

TEST(AppIntents, PauseAndResumeAnswerWithTheirDialogs) {
    FixedClock clock;
    clock.date = berlinTime(2024, 5, 1, 7, 30);
    AppIntents intents(clock);
    // Without the running application nothing changes, but the answers stay.
    EXPECT_EQ(intents.pause(PauseDuration::oneHour, berlin, english), "Vanto is paused until 8:30 AM.");
    EXPECT_EQ(intents.resume(), "Vanto wasn’t paused.");

    RecordingTarget target;
    intents.setTarget(&target);
    // Opening without a token still reaches the target, with an empty string, which is why two
    // tokens are expected below.
    intents.open();
    intents.open("token_TIME42");
    EXPECT_EQ(target.tokens, (std::vector<QString>{"", "token_TIME42"}));
    // The answer gives the time but not the day, so the next line checks that the target received
    // 8:00 on 2 May and not on the same morning, half an hour away.
    EXPECT_EQ(intents.pause(PauseDuration::untilTomorrow, berlin, english), "Vanto is paused until 8:00 AM.");
    EXPECT_EQ(target.pausedUntil, berlinTime(2024, 5, 2, 8, 0));
    EXPECT_EQ(intents.pause(PauseDuration::fifteenMinutes, berlin, QLocale(QLocale::German, QLocale::Germany)),
              "Vanto is paused until 07:45.");
    // The second pause replaces the first one: fifteen minutes from now, though the earlier end
    // was later.
    EXPECT_EQ(target.pausedUntil, clock.date + 900.0);
    EXPECT_EQ(intents.resume(), "Vanto is capturing again.");
    // The first resume cleared the pause, so the second finds none and the answer changes.
    EXPECT_EQ(intents.resume(), "Vanto wasn’t paused.");
}

TEST(PauseDuration, ReadsTheNamesOfTheBusAndTheCommandLine) {
    EXPECT_EQ(PauseDurations::fromArgument("15m"), PauseDuration::fifteenMinutes);
    EXPECT_EQ(PauseDurations::fromArgument("1h"), PauseDuration::oneHour);
    // An empty name means one hour here. The command line is stricter and refuses `--pause`
    // without a duration.
    EXPECT_EQ(PauseDurations::fromArgument(""), PauseDuration::oneHour);
    EXPECT_EQ(PauseDurations::fromArgument("tomorrow"), PauseDuration::untilTomorrow);
    // A number without its unit is refused, and the next line shows that upper and lower case
    // matter.
    EXPECT_EQ(PauseDurations::fromArgument("15"), std::nullopt);
    EXPECT_EQ(PauseDurations::fromArgument("1H"), std::nullopt);
}

TEST(CommandLine, ReadsOneCommandAndTheSampleFlags) {
    using Command = CommandLine::Command;
    struct Case {
        QStringList arguments;
        Command command;
        QString duration;
        bool demo;
        bool seed;
    };
    // A duration may follow `--pause` as its own argument or after an equals sign. The sample
    // flags are no commands: they work in either order, alone or beside a command, and alone they
    // leave the command at run.
    const std::vector<Case> cases = {
        {{}, Command::run, "", false, false},
        {{"--open"}, Command::open, "", false, false},
        {{"--pause", "15m"}, Command::pause, "15m", false, false},
        {{"--pause=tomorrow"}, Command::pause, "tomorrow", false, false},
        {{"--resume"}, Command::resume, "", false, false},
        {{"--add-selection"}, Command::addSelection, "", false, false},
        {{"--seed", "--demo"}, Command::run, "", true, true},
        {{"--open", "--seed"}, Command::open, "", false, true},
        {{"-h"}, Command::help, "", false, false},
        {{"--version"}, Command::version, "", false, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        // An empty error means that the arguments were accepted.
        EXPECT_EQ(line.error, "") << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.command, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.pauseDuration, c.duration);
        EXPECT_EQ(line.usesDemoData, c.demo);
        EXPECT_EQ(line.usesSeedData, c.seed);
    }
}

TEST(CommandLine, SaysWhatIsWrong) {
    // A missing, an unknown and an empty duration all give the same message, which lists the
    // accepted ones.
    EXPECT_EQ(CommandLine::parse({"--pause"}).error, "--pause takes a duration: 15m, 1h or tomorrow");
    EXPECT_EQ(CommandLine::parse({"--pause", "2h"}).error, "--pause takes a duration: 15m, 1h or tomorrow");
    EXPECT_EQ(CommandLine::parse({"--pause="}).error, "--pause takes a duration: 15m, 1h or tomorrow");
    // The message names the second command, the one that came into conflict.
    EXPECT_EQ(CommandLine::parse({"--open", "--resume"}).error, "--resume cannot be combined with another command");
    EXPECT_EQ(CommandLine::parse({"--paws"}).error, "unknown option \"--paws\" (see vanto --help)");
    EXPECT_TRUE(CommandLine::helpText().contains("--pause 15m|1h|tomorrow"));
    // The strings are joined at compile time, so VANTO_VERSION has to be a string literal.
    EXPECT_EQ(CommandLine::versionText(), "vanto " VANTO_VERSION "\n");
}

TEST(Launcher, ForwardsTheCommandAndPrintsTheAnswer) {
    struct Case {
        QStringList arguments;
        ApplicationBus::Reply reply;
        QString method;
        int status;
        QString out;
        QString err;
    };
    using Status = ApplicationBus::Reply::Status;
    // An answer to a pause or a resume goes to the output with status 0. For AddSelection an empty
    // answer means success, and a text is a failure: it goes to the error stream with status 1.
    // Not running and failed give status 1 too, with the launcher's own words.
    const std::vector<Case> cases = {
        {{"--pause", "1h"},
         {Status::answered, "Vanto is paused until 15:00."},
         "PauseCapture",
         0,
         "Vanto is paused until 15:00.\n",
         ""},
        {{"--resume"}, {Status::answered, "Vanto wasn’t paused."}, "ResumeCapture", 0, "Vanto wasn’t paused.\n", ""},
        {{"--open"}, {Status::answered, ""}, "ActivateAction", 0, "", ""},
        {{}, {Status::answered, ""}, "Activate", 0, "", ""},
        {{"--add-selection"}, {Status::answered, ""}, "AddSelection", 0, "", ""},
        {{"--add-selection"},
         {Status::answered, "Vanto couldn’t add this to its history."},
         "AddSelection",
         1,
         "",
         "Vanto couldn’t add this to its history.\n"},
        {{"--resume"},
         {Status::notRunning, ""},
         "ResumeCapture",
         1,
         "",
         "vanto: Vanto is not running in this session (start it with vanto)\n"},
        {{"--resume"}, {Status::failed, "Timeout"}, "ResumeCapture", 1, "", "vanto: Vanto did not answer: Timeout\n"},
    };
    for (const Case& c : cases) {
        // A new bus for each case, so its list holds the calls of this case alone.
        FakeApplicationBus bus;
        bus.reply = c.reply;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = Launcher::forward(CommandLine::parse(c.arguments), bus, outStream, errStream);
        // QTextStream buffers what it is given; without the flush the strings could still be empty
        // when they are compared.
        outStream.flush();
        errStream.flush();
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(status, c.status) << name;
        EXPECT_EQ(out, c.out) << name;
        EXPECT_EQ(err, c.err) << name;
        // One call is made even when the application is not running. The test stops here
        // otherwise, because the next line reads the first call.
        ASSERT_EQ(bus.calls.size(), 1u) << name;
        EXPECT_EQ(bus.calls[0].first, c.method) << name;
    }
    FakeApplicationBus bus;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    Launcher::forward(CommandLine::parse({"--pause", "tomorrow"}), bus, outStream, errStream);
    // The duration travels as the word typed; no end time is computed on this side.
    EXPECT_EQ(bus.calls[0].second, QStringList{"tomorrow"});
}

// The launcher's activation token goes with `--open` and a plain start (the desktop entry's action "open" and
// Activate, whose platform data carry it), and the programs the process starts do not inherit it.
TEST(Launcher, HandsTheLaunchersActivationTokenOn) {
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-token_TIME42");
    qputenv("DESKTOP_STARTUP_ID", "x11-id_TIME42");
    // Both variables are set, and the Wayland token wins. It is removed as it is taken, so the
    // next call falls back to the other one.
    EXPECT_EQ(Launcher::takeActivationToken(), "wayland-token_TIME42");
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    // Qt's X11 platform takes it out itself, and ends the launcher's startup feedback with it.
    EXPECT_EQ(Launcher::takeActivationToken(), "x11-id_TIME42");
    // Taking the X11 token leaves its variable in place, so the test removes it to reach the case
    // with no token.
    qunsetenv("DESKTOP_STARTUP_ID");
    EXPECT_EQ(Launcher::takeActivationToken(), "");

    FakeApplicationBus bus;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // The same token is offered to all three commands, which shows which of them pass it on.
    for (const QStringList& arguments : {QStringList{"--open"}, QStringList{}, QStringList{"--resume"}})
        Launcher::forward(CommandLine::parse(arguments), bus, outStream, errStream, "token_TIME7");
    ASSERT_EQ(bus.calls.size(), 3u);
    // The action's name comes first and the token second. A plain start sends the token alone, and
    // resuming drops it, as it opens no window.
    EXPECT_EQ(bus.calls[0], std::make_pair(QString("ActivateAction"), QStringList{"open", "token_TIME7"}));
    EXPECT_EQ(bus.calls[1], std::make_pair(QString("Activate"), QStringList{"token_TIME7"}));
    EXPECT_EQ(bus.calls[2], std::make_pair(QString("ResumeCapture"), QStringList{}));
}

}  // namespace
