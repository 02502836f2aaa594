#pragma once

class QString;
class QWidget;

namespace vanto {

// What assistive technology makes of a plain widget, where its class alone would not say it: a title read as a
// heading, or a row of texts and pictures read as one element, as the panel's item rows are.
namespace AccessibleElement {

// Read as a heading named `name`, so that a screen reader can move from title to title.
void markHeading(QWidget& widget, const QString& name);
// Read as one piece of text named `name`; the widgets inside it are hidden from assistive technology.
void markSingle(QWidget& widget, const QString& name);

}  // namespace AccessibleElement
}  // namespace vanto
