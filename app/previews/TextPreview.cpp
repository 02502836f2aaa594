/*
 * Shows a text, cut to a limit if it is long, in a read-only view over a rounded background.
 * Callers prepare the text with shown(), pass it to setText() and can add syntax colours later
 * through setColors(). Text, font and spans are kept as members, so a change of the environment
 * can rebuild the document in the new theme. Span positions refer to the text after its line ends
 * were converted.
 */
#include "app/previews/TextPreview.h"

#include "app/views/Texts.h"
#include "app/views/ViewEnvironment.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

namespace vanto {

namespace {

// QTextDocument makes one line break of a CR LF pair; positions in the shown text must match its own.
std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\r\nb" becomes "a\nb", three characters instead of four; a carriage return on its own
        // is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

TextPreview::Shown TextPreview::shown(std::string_view text) {
    // A character takes at least one byte, so a text with no more bytes than the limit can't
    // exceed it in characters and needn't be segmented.
    if (text.size() <= characterLimit) return {withLineFeeds(text), false};
    return {withLineFeeds(Graphemes::prefix(text, characterLimit)), true};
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
    // Not needed, as the wrap mode above breaks even a long word to fit the width.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->viewport()->setAutoFillBackground(false);
    // Without this the document would record its own rebuilding as undo steps.
    m_view->document()->setUndoRedoEnabled(false);
    m_view->document()->setDocumentMargin(margin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The theme's colours are written into the document's formats, so a repaint alone would leave
    // the old ones; update() is for the background painted by this widget.
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        rebuild();
        update();
    });
}

void TextPreview::setText(Shown shown, const QFont& font) {
    m_shown = std::move(shown);
    m_font = font;
    // The old spans are positions in the old text, and rebuild() would apply them to the new one.
    // Colours therefore have to be set after the text.
    m_spans.clear();
    rebuild();
}

void TextPreview::setColors(std::vector<SyntaxColors::Span> spans) {
    m_spans = std::move(spans);
    applyColors(Theme::current());
}

void TextPreview::rebuild() {
    const Theme theme = Theme::current();
    QPalette palette = m_view->palette();
    // Lets the rounded background from paintEvent() show through the view.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.label());
    m_view->setPalette(palette);
    m_view->setFont(m_font);

    QTextDocument* document = m_view->document();
    document->clear();
    document->setDefaultFont(m_font);
    QTextCursor cursor(document);
    // Groups the changes up to endEditBlock(), so the document is laid out once instead of after
    // every step.
    cursor.beginEditBlock();
    QTextBlockFormat lines;
    lines.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(lines);
    // Every line break starts a block with the same spacing.
    cursor.insertText(QString::fromUtf8(m_shown.text.data(), qsizetype(m_shown.text.size())));
    // The note comes after the text, in a block and format of its own, so positions within the
    // text stay the same with or without it.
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
    // Clearing the document lost the colours; after a theme change they are put back here from the
    // kept spans.
    if (!m_spans.empty()) applyColors(theme);
}

void TextPreview::applyColors(const Theme& theme) {
    QTextDocument* document = m_view->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    using Kind = SyntaxHighlighter::TokenKind;
    // Indexed below by the numeric value of the span's kind, so this order must follow that of
    // TokenKind, and a new kind needs an entry here.
    const std::array<QTextCharFormat, 5> formats = {
        SyntaxColors::format(Kind::keyword, theme), SyntaxColors::format(Kind::string, theme),
        SyntaxColors::format(Kind::number, theme), SyntaxColors::format(Kind::comment, theme),
        SyntaxColors::format(Kind::type, theme)};
    // Cursor positions count UTF-16 units, not bytes: "é" is two bytes but one unit, an emoji of
    // four bytes is two. The note lies beyond this end and is never coloured.
    const auto end = qsizetype(Utf8::utf16Length(m_shown.text));
    for (const SyntaxColors::Span& span : m_spans) {
        // In a text of 10 units a span at 8 with length 2 just fits, while length 3 would end at
        // 11 and is skipped whole, not trimmed.
        if (span.start < 0 || span.length <= 0 || span.start + span.length > end) continue;
        cursor.setPosition(span.start);
        // Keeping the anchor turns the move into a selection, which the merge then colours while
        // leaving the font as it is.
        cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(formats[std::size_t(span.kind)]);
    }
    cursor.endEditBlock();
}

void TextPreview::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.fill());
    // Inset on the left, right and bottom; the top edge stays flush with the widget.
    const QRectF field = QRectF(rect()).adjusted(backgroundInset, 0, -backgroundInset, -backgroundInset);
    painter.drawRoundedRect(field, backgroundRadius, backgroundRadius);
}

}  // namespace vanto
