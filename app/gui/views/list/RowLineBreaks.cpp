#include "app/gui/views/list/RowLineBreaks.h"

#include <QString>

namespace vanto::RowLineBreaks {

namespace {

// Punctuation that belongs to the character before it and never starts a line.
bool closes(QChar c) {
    return QStringView(u",.;:!?)]}%").contains(c);
}

}  // namespace

QTextLine next(QTextLayout& layout, qreal width) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) return line;
    line.setLineWidth(width);
    const QString text = layout.text();
    const int start = line.textStart();
    int end = start + line.textLength();
    if (end >= text.size() || !closes(text[end])) return line;
    // Back to the character before the punctuation, a whole character (a pair of surrogates, a letter and its
    // marks), past a run of punctuation ("a,,b").
    while (end > start && end < text.size() && closes(text[end]))
        end = layout.previousCursorPosition(end, QTextLayout::SkipCharacters);
    if (end > start) line.setNumColumns(end - start, width);
    return line;
}

}  // namespace vanto::RowLineBreaks
