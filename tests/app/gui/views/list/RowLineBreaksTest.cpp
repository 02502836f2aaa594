// Where a row's text breaks into lines: a CSV row is one long word to the line breaker, broken anywhere.
#include "app/gui/look/Theme.h"
#include "app/gui/views/list/RowLabel.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

TEST(RowLineBreaks, NoLineOfARowStartsWithTheCommaOfACsvRow) {
    ensureApplication();
    const QFont font = Theme::rowFont();
    for (const QString& text : {QStringLiteral("Anna Berg,anna.berg@example.org,Berlin,2024-03-01,Kundin seit 2019"),
                                QStringLiteral("id,name,email,city,joined,notes,tags,score,level,group,owner,state"),
                                QStringLiteral("Mira;;Novak;mira.novak@example.org;Prague;2024-03-11;active;yes")}) {
        RowLabel label;
        label.set(text, "", {font, font, 3});
        for (int width = 40; width <= 300; ++width) {
            const QStringList lines = label.shownLines(width);
            ASSERT_FALSE(lines.isEmpty());
            for (qsizetype line = 1; line < lines.size(); ++line) {
                EXPECT_FALSE(lines[line].startsWith(',') || lines[line].startsWith(';'))
                    << "width " << width << ": " << lines.join(" | ").toStdString();
            }
            // Nothing is lost: the lines that end at a break hold the text in order.
            if (!lines.back().contains(QChar(0x2026))) {
                EXPECT_EQ(lines.join(QString()), text) << width;
            }
        }
    }
}
