// The tag suggestion list as assistive technology reads it: the header a heading, each row one button whose
// selected state follows the highlight.
#include "app/gui/views/search/TagSuggestionList.h"
#include "tests/app/AccessibleTree.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <QAccessible>

using namespace vanto;
using namespace vanto::testing;

namespace {

class TagSuggestionListTest : public PopoverTest {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    TagSuggestionListTest() {
        add({textItem("hello"), linkItem("https://example.com/"), colorItem("#FF0000")});
        makeModel();
        model->setQuery("#");
        model->tagSuggestions().update(1);
    }

    // The rows that say they are selected, by name.
    static QStringList selected(const TagSuggestionList& list) {
        QStringList names;
        for (TagSuggestionRow* row : list.rows()) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
            EXPECT_EQ(element->role(), QAccessible::Button);
            EXPECT_TRUE(element->state().selectable);
            if (element->state().selected) names << element->text(QAccessible::Name);
        }
        return names;
    }
};

TEST_F(TagSuggestionListTest, TheHeaderIsAHeadingAndTheHighlightedRowIsSelected) {
    ASSERT_GE(model->tagSuggestions().suggestions().size(), 2u);
    TagSuggestionList list(*model);
    const std::vector<AccessibleNode> tree = accessibleTree(list);
    EXPECT_EQ(tree.front().name, "Filter suggestions");
    EXPECT_EQ(accessibleNames(tree, QAccessible::Heading), QStringList{"From your history"});

    const QString first = TagSuggestionRow::accessibilityLabel(model->tagSuggestions().suggestions()[0]);
    const QString second = TagSuggestionRow::accessibilityLabel(model->tagSuggestions().suggestions()[1]);
    EXPECT_EQ(selected(list), QStringList{first});
    model->tagSuggestions().setHighlighted(1);
    EXPECT_EQ(selected(list), QStringList{second});

    // The header follows the trigger and the chips.
    model->tagSuggestions().setTrigger('@');
    EXPECT_EQ(accessibleNames(accessibleTree(list), QAccessible::Heading), QStringList{"Apps you’ve copied from"});
}

}  // namespace
