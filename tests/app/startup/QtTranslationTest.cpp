#include "app/startup/QtTranslation.h"
#include "core/support/Localization.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTranslator>

using namespace vanto;

namespace {

// A translation of one text in the application's context.
class OneText : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QByteArray(context) == "Vanto" && QByteArray(sourceText) == "Copied “%@”") return "Kopiert: „%@“";
        return QString();
    }
};

}  // namespace

TEST(QtTranslation, CoreTextsGoThroughQtTranslatorsInTheApplicationContext) {
    int argc = 1;
    char name[] = "test_platform_log";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QtTranslation::install();

    // Without a translation the English key comes back byte for byte, also from a view into a longer text.
    const std::string key = "Copied “%@”";
    const std::string longer = key + " and more";
    EXPECT_EQ(Localization::text(std::string_view(longer).substr(0, key.size())), key);

    OneText translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(Localization::format("Copied “%@”", {"Notes"}), "Kopiert: „Notes“");
    EXPECT_EQ(Localization::text("Paste"), "Paste");
    QCoreApplication::removeTranslator(&translator);
    Localization::setTranslator(nullptr);
}
