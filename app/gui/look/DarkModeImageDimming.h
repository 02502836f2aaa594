#pragma once

#include <QColor>
#include <QImage>

namespace vanto {

// Pictures look a little darker in the dark appearance: their brightness drops by 0.06 (of full scale).
namespace DarkModeImageDimming {

// The brightness change: −0.06 in the dark, none in the light.
qreal brightnessChange(bool isDark);
// The picture with the change applied to every pixel's colour (transparency kept).
QImage applied(QImage image, bool isDark);
// One colour of a drawing with the change applied: drawing in these colours dims the whole drawing alike.
QColor applied(QColor color, bool isDark);

}  // namespace DarkModeImageDimming
}  // namespace vanto
