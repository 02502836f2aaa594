#include "app/gui/previews/TextPreview.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vanto {

namespace {

// The length of the line break at `at`, as the view breaks lines: a line feed, a carriage return, the two together
// or a paragraph separator (U+2029); 0 where none starts.
std::size_t breakLength(std::string_view text, std::size_t at) {
    switch (text[at]) {
        case '\n':
            return 1;
        case '\r':
            return text.substr(at, 2) == "\r\n" ? 2 : 1;
        case '\xE2':
            return text.substr(at, 3) == "\u2029" ? 3 : 0;
        default:
            return 0;
    }
}

std::size_t lineEnd(std::string_view text, std::size_t start) {
    for (std::size_t at = start; at < text.size(); ++at)
        if (breakLength(text, at) > 0) return at;
    return text.size();
}

}  // namespace

TextPreview::Shown TextPreview::shown(std::string_view text) {
    const std::string_view kept = budget.cut(text);
    Shown out{.text = {}, .isShortened = kept.size() < text.size()};
    out.text.reserve(kept.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = lineEnd(kept, start);
        const std::string_view line = kept.substr(start, end - start);
        // A line of no more bytes than the budget's characters is within it.
        const std::string_view shownLine = line.size() <= lineBudget.characters ? line : lineBudget.cut(line);
        out.text += shownLine;
        if (shownLine.size() < line.size()) {
            out.text += "\u2026";
            out.isShortened = true;
        }
        if (end == kept.size()) return out;
        const std::size_t length = breakLength(kept, end);
        // QTextDocument makes one line break of a CR LF pair; positions in the shown text must match its own.
        out.text += length == 2 ? std::string_view("\n") : kept.substr(end, length);
        start = end + length;
    }
}

QString TextPreview::note() {
    return localized("The preview shows the start of this text; pasting uses all of it.");
}

TextPreview::TextPreview(QWidget* parent) : QWidget(parent), m_view(new QTextEdit(this)) {
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setLineWrapMode(QTextEdit::WidgetWidth);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->document()->setUndoRedoEnabled(false);
    m_view->document()->setDocumentMargin(margin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        rebuild();
        update();
    });
}

void TextPreview::setText(Shown shown, const QFont& font) {
    m_shown = std::move(shown);
    m_font = font;
    // The colours belong to the text shown before.
    m_spans.clear();
    rebuild();
}

void TextPreview::setColors(std::vector<SyntaxColors::Span> spans) {
    m_spans = std::move(spans);
    applyColors(Theme::current());
}

// The colours go on each block's layout as formats of its own, as a syntax highlighter puts them: the document's
// text and formats stay as they are, which costs far less than changing the formats of its fragments.
void TextPreview::applyColors(const Theme& theme) {
    if (m_spans.empty()) return;
    using Kind = SyntaxHighlighter::TokenKind;
    std::array<QTextCharFormat, 5> formats;
    for (const Kind kind : {Kind::keyword, Kind::string, Kind::number, Kind::comment, Kind::type})
        formats[std::size_t(kind)] = SyntaxColors::format(kind, theme);
    QTextDocument* document = m_view->document();
    // One change for the whole document, laid out again once.
    QTextCursor change(document);
    change.beginEditBlock();
    auto span = m_spans.begin();
    for (QTextBlock block = document->begin(); block.isValid() && span != m_spans.end(); block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1;
        // Spans are in text order and never overlap; one may run on over several blocks.
        while (span != m_spans.end() && span->start + span->length <= blockStart) ++span;
        QList<QTextLayout::FormatRange> ranges;
        for (auto it = span; it != m_spans.end() && it->start < blockEnd; ++it) {
            const int from = std::max(it->start, blockStart);
            const int to = std::min(it->start + it->length, blockEnd);
            if (from < to) ranges.push_back({from - blockStart, to - from, formats[std::size_t(it->kind)]});
        }
        block.layout()->setFormats(ranges);
    }
    change.endEditBlock();
    m_isColored = true;
}

void TextPreview::rebuild() {
    const Theme theme = Theme::current();
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.label());
    m_view->setPalette(palette);
    m_view->setFont(m_font);

    QTextDocument* document = m_view->document();
    document->clear();
    m_isColored = false;
    document->setDefaultFont(m_font);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextBlockFormat lines;
    lines.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(lines);
    // Every line break starts a block with the same spacing.
    cursor.insertText(QString::fromUtf8(m_shown.text.data(), qsizetype(m_shown.text.size())));
    if (m_shown.isShortened) {
        QTextBlockFormat noteBlock;
        noteBlock.setTopMargin(noteSpacing);
        QTextCharFormat noteText;
        noteText.setFont(noteFont());
        noteText.setForeground(theme.secondaryLabel());
        cursor.insertBlock(noteBlock, noteText);
        cursor.insertText(note(), noteText);
    }
    cursor.endEditBlock();
    // The view's own cursor moved along with the inserted text, and the view keeps its cursor in sight: put it
    // back at the start, where a preview opens.
    m_view->setTextCursor(QTextCursor(document));
    m_view->verticalScrollBar()->setValue(0);
    applyColors(theme);
}

void TextPreview::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.fill());
    const QRectF field = QRectF(rect()).adjusted(backgroundInset, 0, -backgroundInset, -backgroundInset);
    painter.drawRoundedRect(field, backgroundRadius, backgroundRadius);
}

}  // namespace vanto
