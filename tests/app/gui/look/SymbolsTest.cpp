#include "app/base/words/KindNames.h"
#include "app/gui/look/Symbols.h"
#include "core/model/SensitiveKind.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>

using namespace vanto;
using namespace vanto::testing;

namespace {

class SymbolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

int opaquePixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).alpha() > 128;
    return count;
}

TEST_F(SymbolsTest, EveryNameResolvesToADrawing) {
    QStringList files = QDir(":/symbols").entryList(QDir::Files);
    for (QString& file : files) file.chop(4);
    QStringList names = Symbols::names();
    names.sort();
    files.sort();
    EXPECT_EQ(names, files);
    for (const QString& name : Symbols::names()) {
        EXPECT_TRUE(Symbols::exists(name)) << name.toStdString();
        EXPECT_GT(opaquePixels(Symbols::icon(name, 24, Qt::black, 1)), 10) << name.toStdString();
    }
}

TEST_F(SymbolsTest, EveryNameTheViewsUseIsThere) {
    QStringList used;
    for (const ClipKind kind :
         {ClipKind::text, ClipKind::code, ClipKind::link, ClipKind::color, ClipKind::media, ClipKind::secret})
        used << KindNames::symbolName(kind);
    for (const SensitiveKind kind : SensitiveKinds::allCases)
        used << QString::fromUtf8(SensitiveKinds::symbolName(kind).data());
    // The panel, the tray menu, banners, toasts, bubbles, the shortcut overlay, previews, settings and onboarding.
    used << "doc"
         << "doc.text"
         << "paintpalette"
         << "magnifyingglass"
         << "xmark.circle.fill"
         << "questionmark.circle"
         << "xmark"
         << "app.dashed"
         << "square.stack.fill"
         << "play.fill"
         << "laptopcomputer.and.iphone"
         << "wand.and.sparkles"
         << "externaldrive.badge.xmark"
         << "lock.fill"
         << "checkmark.circle.fill"
         << "checkmark"
         << "command"
         << "clipboard"
         << "checkmark.rectangle.portrait"
         << "gearshape"
         << "clock.arrow.circlepath"
         << "keyboard"
         << "hand.raised"
         << "exclamationmark.triangle.fill"
         << "plus"
         << "minus"
         << "info.circle"
         << "doc.on.clipboard"
         << "text.cursor"
         << "lock.shield"
         << "lock.open"
         << "cursorarrow.click.2";
    for (const QString& name : used) EXPECT_TRUE(Symbols::exists(name)) << name.toStdString();
}

TEST_F(SymbolsTest, SymbolsAreTintedAndRenderedOnce) {
    const QPixmap red = Symbols::icon("circle.fill", 16, Qt::red, 1);
    EXPECT_EQ(red.toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(Symbols::icon("circle.fill", 16, Qt::red, 1).cacheKey(), red.cacheKey());
    EXPECT_NE(Symbols::icon("circle.fill", 16, Qt::blue, 1).cacheKey(), red.cacheKey());

    const QPixmap sharp = Symbols::icon("circle.fill", 16, Qt::red, 2);
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);

    EXPECT_TRUE(Symbols::icon("no.such.symbol", 16, Qt::red, 1).isNull());
    EXPECT_FALSE(Symbols::exists("no.such.symbol"));
    EXPECT_TRUE(Symbols::qicon("no.such.symbol").isNull());
}

TEST_F(SymbolsTest, SheetOfAllSymbols) {
    const int columns = 8;
    const auto& names = Symbols::names();
    const qreal cell = 32;
    const QSizeF size(columns * cell, ((names.size() + columns - 1) / columns) * cell);
    for (const Theme& theme : {lightTheme(), darkTheme()})
        renderAndSave(
            theme.isDark() ? "symbols-dark" : "symbols", size,
            [&](QPainter& p) {
                for (int i = 0; i < names.size(); ++i)
                    Symbols::paint(p, QRectF((i % columns) * cell + 6, (i / columns) * cell + 6, 20, 20), names[i],
                                   theme.label());
            },
            theme.solidBackground());
}

}  // namespace
