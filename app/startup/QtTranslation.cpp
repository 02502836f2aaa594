#include "app/startup/QtTranslation.h"

#include "core/support/Localization.h"

#include <QCoreApplication>

#include <string>

namespace vanto::QtTranslation {

void install() {
    Localization::setTranslator([](std::string_view englishKey) {
        return QCoreApplication::translate("Vanto", std::string(englishKey).c_str()).toStdString();
    });
}

}  // namespace vanto::QtTranslation
