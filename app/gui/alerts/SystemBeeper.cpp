#include "app/gui/alerts/SystemBeeper.h"

#include <QApplication>

namespace vanto {

void SystemBeeper::beep() {
    QApplication::beep();
}

}  // namespace vanto
