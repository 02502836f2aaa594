#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace vanto {

// The monochrome symbols the views draw, by the names the views use ("magnifyingglass", "lock.fill", …): our own
// SVGs, embedded, drawn in one colour. Main thread only.
namespace Symbols {

// Every symbol name any view may use; each resolves.
const QStringList& names();
bool exists(const QString& name);

// The symbol fitted into a square of `size` logical pixels, in `color`, for a device of `scale`; rendered once
// per name, size, colour and scale. A null pixmap for an unknown name.
QPixmap icon(const QString& name, qreal size, const QColor& color, qreal scale);
// Draws the symbol centred in `box` (its shorter side is the symbol's size), at the painter's device scale.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
// An icon for widgets that take one (menus, tabs), drawn in the palette's text colour of the moment.
QIcon qicon(const QString& name);

}  // namespace Symbols
}  // namespace vanto
