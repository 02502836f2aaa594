// Alternative paste formats: seeding, the per-opening cache, stepping one row and a multi-selection, replacement
// texts and the smart-paste preview.
#include "tests/app/base/popover/PopoverTesting.h"

using namespace vanto;
using namespace vanto::testing;

namespace {

// Drives the model's item formats through its public calls and checks the map of choices, the
// replacement texts and the smart-paste preview. The map goes from item id to format id, and an
// item on its first format has no entry, so a missing entry means the default. Each test fills the
// history first and makes the model afterwards, so that remembered formats can be seeded from the
// items. Stepping changes the map, and the replacement texts and the preview follow from it.
class PopoverFormatsTest : public PopoverTest {
protected:
    std::optional<std::string> choice(const std::string& title) {
        const auto found = model->itemFormats().choices().find(idOf(title));
        return found == model->itemFormats().choices().end() ? std::nullopt : std::optional(found->second);
    }

    void pick(const std::vector<std::string>& titles) {
        MultiSelection selection;
        // The order of the titles matters: a shared step starts from the format of the item picked
        // first.
        for (const std::string& title : titles) selection.include(idOf(title));
        model->pickedItems().set(selection);
    }
};

TEST_F(PopoverFormatsTest, ChoicesAreSeededFromRememberedFormatsOtherThanTheFirst) {
    ClipItem red = colorItem("#FF0000");
    red.pastedFormatID = "rgb";
    ClipItem green = colorItem("#00FF00");
    green.pastedFormatID = "hex";
    ClipItem link = linkItem("https://example.com/a?utm_source=x");
    // This ID is not among the link's formats and plain text has none at all, so both are dropped;
    // green's hex is the first format and needs no entry. That leaves one entry from four items.
    link.pastedFormatID = "no-longer-offered";
    ClipItem text = textItem("plain words");
    text.pastedFormatID = "rgb";
    add({red, green, link, text});

    makeModel();
    EXPECT_EQ(model->itemFormats().choices(), (ItemFormats::Choices{{idOf("#FF0000"), "rgb"}}));
}

TEST_F(PopoverFormatsTest, FormatsAreAskedForOncePerItemAndOpening) {
    add({colorItem("#FF0000"), textItem("plain words")});
    makeModel();
    ClipItem color = *history.item(idOf("#FF0000"));
    ClipItem text = *history.item(idOf("plain words"));
    // These two calls fill the cache, one with an offer and one with the lack of one. They must
    // come before the swap, which exchanges the contents but leaves the ids alone.
    ASSERT_TRUE(model->itemFormats().offer(color));
    ASSERT_FALSE(model->itemFormats().offer(text));

    // Had the recogniser been asked again, these would answer differently.
    std::swap(color.content, text.content);
    EXPECT_EQ(model->itemFormats().offer(color)->family, FormatFamily::color);
    EXPECT_FALSE(model->itemFormats().offer(text)) << "an item without formats is remembered as such";
}

TEST_F(PopoverFormatsTest, SteppingOneRowWrapsAndTheFirstFormatLeavesNoEntry) {
    add({colorItem("#FF0000")});
    makeModel();
    const ClipItem color = *history.item(idOf("#FF0000"));
    EXPECT_EQ(model->itemFormats().chosen(color)->id, "hex");
    EXPECT_EQ(model->itemFormats().chosenText(color.id), std::nullopt);
    EXPECT_TRUE(model->itemFormats().textOverrides().empty());

    // The colour has three formats in the order hex, rgb, hsl. Three steps forward come back to
    // hex, which erases the entry, and one step back from hex wraps to hsl.
    const struct {
        int by;
        std::optional<std::string> entry;
    } steps[] = {{1, "rgb"}, {1, "hsl"}, {1, std::nullopt}, {-1, "hsl"}};
    for (const auto& step : steps) {
        model->itemFormats().step(color, step.by);
        EXPECT_EQ(choice("#FF0000"), step.entry);
    }
    EXPECT_EQ(model->itemFormats().chosenText(color.id), "hsl(0 100% 50%)");
    EXPECT_EQ(model->itemFormats().textOverrides(),
              (std::unordered_map<Uuid, std::string>{{color.id, "hsl(0 100% 50%)"}}));

    // An item removed meanwhile no longer pastes with a replacement text.
    history.remove(color.id);
    EXPECT_TRUE(model->itemFormats().textOverrides().empty());
}

TEST_F(PopoverFormatsTest, AMultiSelectionStepsAlongItsSharedFamily) {
    add({linkItem("https://example.com/a?utm_source=x"), linkItem("https://example.com/a%20b"), colorItem("#FF0000")});
    makeModel();
    const std::string tracked = "example.com/a?utm_source=x";
    const std::string escaped = "example.com/a%20b";

    pick({tracked});
    EXPECT_EQ(model->sharedFamily(), std::nullopt) << "one item is no multi-selection";
    pick({tracked, "#FF0000"});
    // A link and a colour have no format family in common, so there is no label and the step
    // reports that it did nothing.
    EXPECT_EQ(model->sharedFamily(), std::nullopt);
    EXPECT_EQ(model->sharedFormatLabel(), std::nullopt);
    EXPECT_FALSE(model->stepSelectionFormat(1));

    // Only the second link can be decoded: stepping back from "url" lands there and the first goes to its default.
    pick({tracked, escaped});
    EXPECT_EQ(model->sharedFamily(), FormatFamily::link);
    EXPECT_EQ(model->sharedFormatLabel(), "URL");
    EXPECT_TRUE(model->stepSelectionFormat(-1));
    EXPECT_EQ(choice(tracked), std::nullopt);
    EXPECT_EQ(choice(escaped), "decoded");
    EXPECT_EQ(model->itemFormats().chosenText(idOf(escaped)), "https://example.com/a b");
    // The next step starts again from the first link's (default) format.
    EXPECT_TRUE(model->stepSelectionFormat(1));
    // Had the step started from the second link's decoded format, it would have wrapped to the URL
    // and left no entry.
    EXPECT_EQ(choice(tracked), "markdown");
    EXPECT_EQ(choice(escaped), "markdown");
    EXPECT_EQ(model->sharedFormatLabel(), "Markdown");

    history.remove(idOf(tracked));
    EXPECT_EQ(model->pickedItems().items().size(), 1u) << "a removed item drops out";
}

TEST_F(PopoverFormatsTest, TheSmartPastePreview) {
    ClipItem rich = textItem("Hello there");
    rich.content.asRichText()->html = Bytes{'<', 'b', '>'};
    add({rich, linkItem("https://example.com/a?utm_source=x"), colorItem("#FF0000")});
    makeModel();
    model->setPasteDestination(PasteDestination::document);
    const ClipItem text = *history.item(idOf("Hello there"));
    const ClipItem link = *history.item(idOf("example.com/a?utm_source=x"));

    ASSERT_TRUE(model->smartPastePreview(text));
    EXPECT_EQ(model->smartPastePreview(text)->fixes, std::vector{SmartPaste::Fix::matchedStyle});
    EXPECT_EQ(model->smartPastePreview(link)->fixes, std::vector{SmartPaste::Fix::removedTracking});
    EXPECT_FALSE(model->smartPastePreview(*history.item(idOf("#FF0000"))));

    settings.setPastesPlainTextByDefault(true);
    // The same model answers differently once the setting changes, so a preview must not be held
    // over from an earlier call.
    EXPECT_FALSE(model->smartPastePreview(text)) << "style is not matched when plain text is the default";

    model->itemFormats().step(link, 1);
    EXPECT_FALSE(model->smartPastePreview(link)) << "an explicitly chosen format pastes as it is";

    SmartPasteRules off;
    off.isOn = false;
    settings.setSmartPasteRules(off);
    // Goes back to the default format first, so that the rules being off is the one reason left
    // for having no preview.
    model->itemFormats().step(link, -1);
    EXPECT_FALSE(model->smartPastePreview(link));
}

}  // namespace
