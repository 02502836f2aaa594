#include "app/startup/QtTranslation.h"

#include "core/search/SearchFilter.h"
#include "core/support/Localization.h"

#include <QCoreApplication>
#include <QLocale>

#include <string>

namespace vanto::QtTranslation {

void install() {
    Localization::setTranslator([](std::string_view englishKey) {
        return QCoreApplication::translate("Vanto", std::string(englishKey).c_str()).toStdString();
    });
    // Kind tags follow the session's first UI language ("#colours" in British English).
    SearchFilter::setPreferredLanguage(QLocale::system().uiLanguages().value(0).toStdString());
}

}  // namespace vanto::QtTranslation
