#include "app/base/words/NoResultsText.h"
#include "app/gui/look/KeyPairRow.h"
#include "app/gui/views/notices/EmptyHistoryView.h"
#include "app/gui/views/notices/NoResultsView.h"
#include "app/gui/views/notices/NotSavedInfo.h"
#include "app/gui/views/notices/PasteToast.h"
#include "app/gui/views/notices/ProtectedInfo.h"
#include "app/gui/views/notices/SmartPasteInfo.h"
#include "app/gui/views/notices/UndoToast.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"
#include "core/search/SearchFilter.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLayout>

#include <algorithm>

using namespace vanto;
using namespace vanto::testing;

namespace {

class StatusViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // Lays the widget out at its size hint (or the given width) and keeps a picture of it.
    static QImage shoot(QWidget& widget, const QString& name, int width = 0) {
        if (width > 0) {
            widget.setFixedWidth(width);
            widget.setFixedHeight(widget.hasHeightForWidth() ? widget.heightForWidth(width)
                                                             : widget.sizeHint().height());
        } else {
            widget.adjustSize();
        }
        widget.show();
        QApplication::processEvents();
        const QImage image = render(widget, 2);
        save(image, name + QStringLiteral("@2x"));
        return image;
    }
};

SearchToken kind(const char* name) {
    return SearchToken::kind(*SearchFilter::exactly(name));
}

SearchToken app(const char* name) {
    return SearchToken::app(AppFilter(std::nullopt, name));
}

TEST_F(StatusViewsTest, NoResultsTitleNamesWhatWasSearchedFor) {
    const struct {
        std::vector<SearchToken> tokens;
        const char* text;
        const char* title;
    } cases[] = {
        // Free text wins over tokens.
        {{kind("images"), app("Mail")}, "invoice", "No results for “invoice”"},
        {{kind("images"), app("Mail")}, "", "No images from Mail"},
        {{kind("images")}, "", "No images in your history"},
        {{app("Mail")}, "", "No items from Mail"},
        {{}, "", "No items in your history"},
        {{kind("images"), kind("links")}, "", "No images or links in your history"},
        {{app("Mail"), kind("links"), app("Slack")}, "", "No links from Mail or Slack"},
    };
    for (const auto& c : cases) {
        const SearchQuery query(c.tokens, c.text);
        EXPECT_EQ(NoResultsText::title(query), QString::fromUtf8(c.title));
        EXPECT_EQ(NoResultsView::showsConcealedNote(query), *c.text != '\0') << c.title;
    }

    NoResultsView text(SearchQuery({kind("images")}, "invoice"), false);
    shoot(text, QStringLiteral("no-results-text"), 360);
    ASSERT_NE(text.concealedNote(), nullptr);
    EXPECT_EQ(text.concealedNote()->text(), QStringLiteral("Concealed items aren’t searchable."));
    EXPECT_EQ(text.partlySearchedNote(), nullptr);
    NoResultsView tokens(SearchQuery({kind("images"), kind("links")}, ""), true);
    shoot(tokens, QStringLiteral("no-results-tokens"), 360);
    EXPECT_EQ(tokens.concealedNote(), nullptr);
    EXPECT_EQ(tokens.partlySearchedNote(), nullptr);
}

TEST_F(StatusViewsTest, NoResultsSaysWhenLongItemsWereSearchedInPart) {
    NoResultsView view(SearchQuery({}, "omega"), true);
    shoot(view, QStringLiteral("no-results-long-items"), 360);
    ASSERT_NE(view.partlySearchedNote(), nullptr);
    EXPECT_TRUE(view.partlySearchedNote()->text().startsWith("Only the first 100"));
    EXPECT_TRUE(view.partlySearchedNote()->text().endsWith(" characters of long items are searched."));
    EXPECT_NE(view.concealedNote(), nullptr);
}

TEST_F(StatusViewsTest, EmptyHistoryShowsItsKeysAndSpeaksThemInWords) {
    EXPECT_EQ(EmptyHistoryView::sentence(QStringLiteral("Shift+Super+V")),
              QStringLiteral("Copy anything with Ctrl+C and it appears here. Open this anytime with Shift+Super+V."));
    EXPECT_EQ(EmptyHistoryView::spokenSentence(QStringLiteral("Ctrl+Alt+H")),
              QStringLiteral("Copy anything with Control C and it appears here. Open this anytime with Control Alt "
                             "H."));
    // Where the desktop gives Vanto no hot key, the command a custom shortcut of the user's runs, as it is written,
    // and shown without a break inside its words or after the quote and slash it starts with.
    QString shown = EmptyHistoryView::sentence({}, QStringLiteral("'/opt/my ⌘ apps/vanto' --open"));
    EXPECT_EQ(shown.remove(QChar(0x2060)).replace(QChar(0x00A0), u' '),
              QStringLiteral("Copy anything with Ctrl+C and it appears here. Open this anytime with a custom shortcut "
                             "that runs “'/opt/my ⌘ apps/vanto' --open”."));
    for (const QString& command : {QStringLiteral("/usr/bin/vanto --open"), QStringLiteral("vanto --open")}) {
        EmptyHistoryView withCommand({}, QStringLiteral("Shift+Enter"), false, command);
        shoot(withCommand,
              command.startsWith(u'/') ? QStringLiteral("empty-history-path") : QStringLiteral("empty-history-command"),
              360);
        QStringList lines = withCommand.sentenceText().shownLines();
        for (QString& line : lines) line = line.remove(QChar(0x2060)).replace(QChar(0x00A0), u' ');
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains("vanto --open”.");
        })) << lines.join(" | ").toStdString();
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.endsWith("“/"); }))
            << lines.join(" | ").toStdString();
    }
    EXPECT_EQ(EmptyHistoryView::spokenSentence({}, QStringLiteral("vanto --open")),
              QStringLiteral("Copy anything with Control C and it appears here. Open this anytime with a custom "
                             "shortcut that runs “vanto --open”."));
    EXPECT_EQ(EmptyHistoryView::keyRowLabel(QStringLiteral("Shift+Enter"), false),
              QStringLiteral("Space, Quick Look; Shift Enter, Plain text"));
    EXPECT_EQ(EmptyHistoryView::keyRowLabel(QStringLiteral("Alt+Enter"), true),
              QStringLiteral("Space, Quick Look; Alt Enter, With formatting"));

    EmptyHistoryView view(QStringLiteral("Shift+Super+V"), QStringLiteral("Shift+Enter"), true);
    shoot(view, QStringLiteral("empty-history"), 360);
    EXPECT_EQ(view.sentenceText().accessibleName(), EmptyHistoryView::spokenSentence(QStringLiteral("Shift+Super+V")));
    EXPECT_EQ(view.keyRow().accessibleName(), EmptyHistoryView::keyRowLabel(QStringLiteral("Shift+Enter"), true));
    EXPECT_EQ(view.keyRow().pairs().back().label, QStringLiteral("With formatting"));
    // The sentence wraps within its own narrow column, centred in the panel.
    EXPECT_GE(view.sentenceText().shownLines().size(), 2);
    for (const QString& line : view.sentenceText().shownLines())
        EXPECT_LE(QFontMetricsF(Theme::font(12)).horizontalAdvance(line), EmptyHistoryView::sentenceWidth)
            << line.toStdString();
}

TEST_F(StatusViewsTest, PasteToastWidensForALongDetailInsteadOfWrapping) {
    const QString title = QStringLiteral("Pasted");
    const QString shortDetail = QStringLiteral("Into Terminal");
    const QString longDetail =
        QStringLiteral("Its data isn’t available, as with sample items, and a very long explanation follows it.");
    const QSizeF small = PasteToast::contentSize(title, shortDetail);
    const QSizeF wide = PasteToast::contentSize(title, longDetail);
    EXPECT_EQ(wide.height(), small.height());
    EXPECT_NEAR(wide.width() - small.width(),
                QFontMetricsF(PasteToast::detailFont()).horizontalAdvance(longDetail) -
                    QFontMetricsF(PasteToast::detailFont()).horizontalAdvance(shortDetail),
                0.01);
    EXPECT_EQ(PasteToast::badgeFrame(wide).size(), QSizeF(32, 32));
    EXPECT_EQ(PasteToast::accessibleLabel(title, shortDetail), QStringLiteral("Pasted, Into Terminal"));

    PasteToast toast(title, longDetail);
    shoot(toast, QStringLiteral("paste-toast"));
    EXPECT_GE(toast.width(), int(wide.width()));
    PasteToast shortToast(title, shortDetail);
    shoot(shortToast, QStringLiteral("paste-toast-short"));
    EXPECT_EQ(toast.height(), shortToast.height());
    // One element: title and detail together.
    EXPECT_EQ(toast.content()->childAt(toast.content()->rect().center()), nullptr);
}

// A right-to-left title sits between the quotes as an isolate: its own punctuation stays with it, at its left end,
// and the quotes stay on the sides the sentence puts them.
TEST_F(StatusViewsTest, UndoToastKeepsARightToLeftTitleInsideItsQuotes) {
    const QString title = QString::fromUtf8("שלום עולם!");
    EXPECT_EQ(UndoToast::title(u'“' + title + u'”'),
              QStringLiteral("Deleted “") + QChar(0x2068) + title + QChar(0x2069) + u'”');
    UndoToast toast(u'“' + title + u'”', false, [] {});
    shoot(toast, QStringLiteral("undo-toast-right-to-left"), 300);

    // Too long for the row, the title is cut inside its isolate: the isolate stays closed and the closing quote
    // stays on the sentence's side, never dropped with the title's end.
    const QString longTitle = QString::fromUtf8("שלום עולם, זו רשימת הקניות הארוכה של השבוע הבא!");
    UndoToast cut(u'“' + longTitle + u'”', false, [] {});
    shoot(cut, QStringLiteral("undo-toast-right-to-left-cut"), 300);
    const QString shown = cut.titleText().shownLines().value(0);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Deleted “") + QChar(0x2068))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…") + QChar(0x2069) + u'”')) << shown.toStdString();
    EXPECT_EQ(cut.titleText().accessibleName().isEmpty() ? cut.titleText().text() : cut.titleText().accessibleName(),
              UndoToast::title(u'“' + longTitle + u'”'));
}

TEST_F(StatusViewsTest, UndoToastCutsItsTitleButNeverItsButton) {
    EXPECT_EQ(UndoToast::title(QStringLiteral("“Notes”")), QStringLiteral("Deleted “\u2068Notes\u2069”"));
    EXPECT_EQ(UndoToast::title(QStringLiteral("2 items")), QStringLiteral("Deleted 2 items"));
    EXPECT_EQ(UndoToast::help(), QStringLiteral("Undo (Control Z)"));

    bool undone = false;
    UndoToast toast(QStringLiteral("“A very long title of a deleted item that cannot fit on one line of the panel”"),
                    false, [&] { undone = true; });
    shoot(toast, QStringLiteral("undo-toast"), 300);
    const QStringList lines = toast.titleText().shownLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(u'…')) << lines.front().toStdString();
    EXPECT_EQ(toast.button().width(), toast.button().sizeHint().width());
    EXPECT_LE(toast.titleText().geometry().right(), toast.button().geometry().left());
    EXPECT_LE(toast.button().geometry().right(), toast.width());
    EXPECT_EQ(toast.button().shownShortcut(), std::nullopt);

    // With Ctrl held the button names its key and still fits.
    toast.setShowsShortcut(true);
    QApplication::processEvents();
    EXPECT_EQ(toast.button().shownShortcut(), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(toast.button().width(), toast.button().sizeHint().width());
    EXPECT_LE(toast.button().geometry().right(), toast.width());
    save(render(toast, 2), QStringLiteral("undo-toast-shortcut@2x"));

    click(&toast.button());
    EXPECT_TRUE(undone);
}

TEST_F(StatusViewsTest, SmartPasteSentenceListsTheFixesForTheDestination) {
    using Fix = SmartPaste::Fix;
    EXPECT_EQ(SmartPasteInfo::thisPaste({Fix::removedTracking}, std::nullopt),
              QStringLiteral("This paste: removes link tracking."));
    EXPECT_EQ(SmartPasteInfo::thisPaste({Fix::wontRun, Fix::removedPrompts}, std::string("Terminal")),
              QStringLiteral("For Terminal: won’t run on paste and removes copied prompts."));

    SmartPasteInfo bubble({Fix::wontRun, Fix::removedPrompts}, std::string("Terminal"));
    shoot(bubble, QStringLiteral("info-smart-paste"));
    EXPECT_EQ(bubble.texts(),
              (QStringList{QStringLiteral("Smart Paste"),
                           QStringLiteral("Tidies what you paste so it fits the app it’s going into. A normal Ctrl+V "
                                          "is never changed."),
                           SmartPasteInfo::thisPaste({Fix::wontRun, Fix::removedPrompts}, std::string("Terminal")),
                           QStringLiteral("Change this in Settings › Smart Paste.")}));
}

TEST_F(StatusViewsTest, ProtectedReasonTakesTheFirstThatHolds) {
    using Kind = SensitiveKind;
    const struct {
        std::vector<Kind> kinds;
        bool isMarkedPrivate;
        const char* reason;
    } cases[] = {
        {{Kind::card, Kind::password}, true, "Your password manager marked it as private."},
        {{}, true, "Your password manager marked it as private."},
        {{}, false, "It looks private."},
        {{Kind::card}, false, "It looks like a card number."},
        {{Kind::apiKey}, false, "It looks like an API key."},
        {{Kind::jwt, Kind::email}, false, "It contains a sign-in token and an email address."},
        {{Kind::recoveryPhrase, Kind::password}, false, "It contains a recovery phrase and a password."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProtectedInfo::reason(c.kinds, c.isMarkedPrivate), QString::fromUtf8(c.reason));
}

TEST_F(StatusViewsTest, ProtectedExplanationNamesTheRemovalOnlyWithADate) {
    const QTimeZone utc = QTimeZone::utc();
    const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
    const Date expiry{800003600.0};  // 2026-05-09 07:13:20 UTC
    EXPECT_EQ(ProtectedInfo::explanation({}, false, std::nullopt, utc, britain),
              QStringLiteral("It looks private. It’s masked, kept only in memory and never saved to disk."));
    EXPECT_EQ(ProtectedInfo::explanation({SensitiveKind::card}, false, expiry, utc, britain),
              QStringLiteral("It looks like a card number. It’s masked, kept only in memory and never saved to "
                             "disk. Removed at 07:13, or when your computer locks."));

    ProtectedInfo withDate({SensitiveKind::card}, false, expiry);
    shoot(withDate, QStringLiteral("info-protected"));
    EXPECT_EQ(withDate.texts().size(), 5);
    ProtectedInfo withoutDate({}, true, std::nullopt);
    shoot(withoutDate, QStringLiteral("info-protected-no-expiry"));
    EXPECT_EQ(withoutDate.texts().size(), 4);
    EXPECT_EQ(withoutDate.texts().last(),
              QStringLiteral("Press Space to see it. Change what’s protected in Settings › Privacy."));
    // Every bubble is one column of the same width; more rows make it taller, never wider.
    EXPECT_EQ(withDate.width(), withoutDate.width());
    EXPECT_GT(withDate.height(), withoutDate.height());
}

TEST_F(StatusViewsTest, NotSavedStatesTheLimitsCaptureApplies) {
    EXPECT_EQ(NotSavedInfo::reason(true), QStringLiteral("This image is too large to keep in history."));
    EXPECT_EQ(NotSavedInfo::reason(false), QStringLiteral("This text is too large to keep in history."));
    EXPECT_EQ(NotSavedInfo::limits(), QStringLiteral("Vanto keeps text up to 10 MB and images up to 50 MB."));
    // The tooltip spells the key out; the bubble shows it as the keyboard names it.
    EXPECT_EQ(NotSavedInfo::explanation(true),
              QStringLiteral("This image is too large to keep in history. Vanto keeps text up to 10 MB and images "
                             "up to 50 MB. Until you copy something else, Control V still pastes it."));

    NotSavedInfo bubble(false);
    shoot(bubble, QStringLiteral("info-not-saved"));
    EXPECT_EQ(bubble.texts(),
              (QStringList{QStringLiteral("Not Saved"), NotSavedInfo::reason(false), NotSavedInfo::limits(),
                           QStringLiteral("Until you copy something else, Ctrl+V still pastes it.")}));
}

TEST_F(StatusViewsTest, EachBubbleContentMakesItsBubble) {
    const struct {
        InfoBubble::Content content;
        const char* heading;
    } cases[] = {
        {InfoBubble::SmartPasteFixes{{SmartPaste::Fix::trimmedEnd}, std::nullopt}, "Smart Paste"},
        {InfoBubble::Protection{{SensitiveKind::password}, false, std::nullopt}, "Protected"},
        {InfoBubble::NotSavedCopy{true}, "Not Saved"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<InfoBubbleView> bubble = InfoBubbleView::make(c.content);
        EXPECT_EQ(bubble->texts().front(), QString::fromUtf8(c.heading));
        bubble->adjustSize();
        bubble->show();
        bubble->content()->layout()->activate();
        // A text column 260 wide with 12 of padding on each side, within the shadow margin.
        EXPECT_EQ(bubble->content()->width(), int(InfoBubbleView::columnWidth + 2 * InfoBubbleView::padding))
            << c.heading;
        for (const TextBlock* text : bubble->content()->findChildren<TextBlock*>()) {
            EXPECT_EQ(text->x(), int(InfoBubbleView::padding)) << c.heading;
            EXPECT_EQ(text->width(), int(InfoBubbleView::columnWidth)) << c.heading;
        }
    }
}

}  // namespace
