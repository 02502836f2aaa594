// The card around the content: its frame, header, format chips and key hints, and what they do.

#include "app/gui/look/TapAction.h"
#include "app/gui/previews/FormatChips.h"
#include "app/gui/previews/MediaPreview.h"
#include "app/gui/previews/QuickLookHeader.h"
#include "app/gui/previews/TextPreview.h"
#include "tests/app/gui/previews/PreviewsTesting.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTextDocument>
#include <QTextEdit>

using namespace vanto;
using namespace vanto::testing;

namespace {

std::vector<PasteFormat> timestampFormats() {
    return {{"seconds", "Seconds", "1700000000"},
            {"iso", "ISO 8601", "2023-11-14T22:13:20Z"},
            {"local", "Local", "14 Nov 2023, 23:13"}};
}

class QuickLookViewTest : public PreviewTest {
protected:
    static void press(QWidget* widget) {
        ASSERT_TRUE(widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

TEST_F(QuickLookViewTest, TheCardAndItsParts) {
    ClipItem item{
        .content = ClipContent::text({.plain = "1700000000"}), .copiedAt = Date{5000}, .sourceAppName = "Terminal"};
    int closes = 0;
    std::vector<std::string> chosen;
    QuickLookView view({.item = item,
                        .formats = timestampFormats(),
                        .choose = [&](const std::string& id) { chosen.push_back(id); },
                        .close = [&] { ++closes; },
                        .now = Date{5000 + 180}});
    // The card is 600 × 470 inside a 32-pixel margin for its shadow.
    EXPECT_EQ(view.size(), QSize(664, 534));
    EXPECT_EQ(view.outline(), QRectF(32, 32, 600, 470));
    EXPECT_EQ(view.accessibleName(), "Preview, 1700000000");
    EXPECT_EQ(view.header()->height(), 52);
    EXPECT_EQ(view.keyHints()->height(), 30);
    EXPECT_EQ(view.header()->titleView()->accessibleName(), "1700000000, Terminal · 3 min ago");
    // No open button: an empty square keeps the title centred.
    EXPECT_FALSE(view.header()->openButton());
    const QRect title = view.header()->titleView()->geometry();
    EXPECT_EQ(title.left() - 0, view.header()->width() - title.right() - 1);

    press(view.header()->closeButton());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(view.header()->closeButton()->accessibleName(), "Close preview");

    // Chips: the first chosen until a choice is stored; a tap asks for its format.
    FormatChips* chips = view.formatChips();
    ASSERT_TRUE(chips);
    EXPECT_EQ(chips->chosenID(), "seconds");
    QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(chips);
    EXPECT_EQ(picker->role(), QAccessible::ComboBox);
    EXPECT_EQ(picker->text(QAccessible::Name), "Paste format");
    EXPECT_EQ(picker->text(QAccessible::Value), "seconds");
    ASSERT_EQ(chips->chips().size(), 3u);
    EXPECT_EQ(chips->chips()[1]->accessibleName(), "ISO 8601");
    press(chips->chips()[1]);
    EXPECT_EQ(chosen, std::vector<std::string>{"iso"});
    EXPECT_EQ(view.keyHints()->accessibleName(),
              "Enter, Paste; Control C, Copy; Up Arrow, Down Arrow, Next; Left Arrow, Right Arrow, Format");
    saveCard(view, "preview-card-chips");

    // The stored choice is marked and its text shown.
    QuickLookView::Inputs inputs = view.inputs();
    inputs.chosenID = "iso";
    view.setInputs(inputs);
    EXPECT_EQ(view.formatChips()->chosenID(), "iso");
    EXPECT_EQ(qobject_cast<TextPreview*>(view.contentView())->shownText().text, "2023-11-14T22:13:20Z");
}

TEST_F(QuickLookViewTest, WithoutRenderingsThereAreNoChips) {
    QuickLookView view({.item = {.content = ClipContent::text({.plain = "hello"})}});
    EXPECT_FALSE(view.formatChips());
    EXPECT_EQ(view.keyHints()->hints().size(), 3u);
}

TEST_F(QuickLookViewTest, MediaHasItsOpenButton) {
    int opens = 0;
    MediaInfo media{.name = "Shot.png", .art = MediaInfo::Art::window, .typeIdentifier = "public.png"};
    QuickLookView copied({.item = {.content = ClipContent::media(media)},
                          .openWithPreview = [&] { ++opens; },
                          .saveFolderName = "Downloads"});
    QWidget* button = copied.header()->openButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), "Save and Open in Viewer");
    EXPECT_EQ(button->toolTip(), "Saves a copy to Downloads, then opens it in Viewer.");
    EXPECT_EQ(button->height(), 26);
    press(button);
    EXPECT_EQ(opens, 1);

    media.fileURL = URL::fileURL("/nonexistent/Shot.png");
    QuickLookView file({.item = {.content = ClipContent::media(media)}});
    EXPECT_EQ(file.header()->openButton()->accessibleName(), "Open in Viewer");
    EXPECT_EQ(file.header()->openButton()->toolTip(), "");
}

TEST_F(QuickLookViewTest, HoldingShiftShowsAPicturesText) {
    MediaInfo media{.name = "Receipt.png", .art = MediaInfo::Art::photo, .typeIdentifier = "public.png"};
    QuickLookView::Inputs inputs{.item = {.content = ClipContent::media(media), .liveText = "Total: 12.40\n"}};
    QuickLookView view(inputs);
    EXPECT_TRUE(qobject_cast<MediaPreview*>(view.contentView()));
    EXPECT_EQ(view.keyHints()->hints().back(), (KeyHintEntry{"Shift", "Hold for text"}));

    inputs.showsImageText = true;
    view.setInputs(inputs);
    auto* text = qobject_cast<TextPreview*>(view.contentView());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->shownText().text, "Total: 12.40");
    // In the text font at 14, not the monospaced one of code.
    EXPECT_EQ(text->textView()->document()->defaultFont(), Theme::font(14));
    EXPECT_EQ(view.keyHints()->hints().back(), (KeyHintEntry{"Shift", "Showing text"}));
    saveCard(view, "preview-image-text");

    inputs.showsImageText = false;
    view.setInputs(inputs);
    EXPECT_TRUE(qobject_cast<MediaPreview*>(view.contentView()));
}

}  // namespace
