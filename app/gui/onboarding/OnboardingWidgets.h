#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Small widgets the onboarding pages, their rows and the guide share.
namespace vanto::OnboardingWidgets {

// A text label in the font and colour; wrapping ones take the height their width needs.
QLabel* label(const QString& text, const QFont& font, const QColor& color, bool wraps = false);
// A page title: large and bold, a heading for assistive technology.
QLabel* title(const QString& text);
// A symbol in a square of `size`, centred in a column `columnWidth` wide.
QLabel* symbol(const QString& name, qreal size, const QColor& color, int columnWidth);
// A page's badge: the symbol in white on a 96-pixel circle of the accent colour.
QWidget* badge(const QString& symbolName);

// The fonts of the pages: headline, callout and the large title.
QFont headlineFont();
QFont calloutFont();

}  // namespace vanto::OnboardingWidgets
