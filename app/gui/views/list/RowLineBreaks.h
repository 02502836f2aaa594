#pragma once

#include <QTextLayout>

namespace vanto::RowLineBreaks {

// The next line of a row's text, laid out at `width` between `beginLayout` and `endLayout`. Where a word is wider
// than the line, Qt breaks it at any character, which may start the next line with a comma (a CSV row such as
// "Anna Berg,anna.berg@example.org,Berlin"): such a line ends a character earlier, so that closing punctuation
// stays with the character before it.
QTextLine next(QTextLayout& layout, qreal width);

}  // namespace vanto::RowLineBreaks
