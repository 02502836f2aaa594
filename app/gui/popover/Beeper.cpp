#include "app/gui/popover/Beeper.h"

#include <QApplication>

namespace vanto {

void Beeper::beep() {
    QApplication::beep();
}

}  // namespace vanto
