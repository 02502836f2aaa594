#include "app/gui/views/list/RowLabel.h"

#include "app/gui/views/list/RowLineBreaks.h"
#include "core/search/SearchHighlight.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

bool isBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// A bound that splits a surrogate pair has no counterpart in the drawn text.
bool isBoundary(const QString& text, std::size_t at) {
    if (at > std::size_t(text.size())) return false;
    if (at == 0 || at == std::size_t(text.size())) return true;
    return !(text[qsizetype(at) - 1].isHighSurrogate() && text[qsizetype(at)].isLowSurrogate());
}

}  // namespace

QList<QTextLayout::FormatRange> RowLabel::formats(const QString& text, const std::vector<SearchHighlight::Range>& hits,
                                                  const QFont& emphasis) {
    QList<QTextLayout::FormatRange> formats;
    // Formats share their data: the hits take one.
    QTextCharFormat heavier;
    heavier.setFont(emphasis);
    for (const SearchHighlight::Range& hit : hits) {
        if (hit.start >= hit.end || !isBoundary(text, hit.start) || !isBoundary(text, hit.end)) continue;
        formats.append({int(hit.start), int(hit.end - hit.start), heavier});
    }
    return formats;
}

bool RowLabel::set(const QString& text, std::string query, const Style& style) {
    // The same label keeps its lines, laid out already.
    if (text == m_text && query == m_query && style == m_style) return false;
    if (text != m_text || style != m_style) {
        m_text = text;
        m_shown = text;
        for (QChar& c : m_shown)
            if (isBreak(c)) c = QChar::LineSeparator;
        m_style = style;
        m_cut.reset();
    }
    m_query = std::move(query);
    m_formats.reset();
    m_width = -1;
    return true;
}

void RowLabel::findHits() {
    if (m_formats) return;
    const std::vector<SearchHighlight::Range> hits = m_query.empty()
                                                         ? std::vector<SearchHighlight::Range>{}
                                                         : SearchHighlight::ranges(m_text.toStdString(), m_query);
    m_formats = formats(m_text, hits, m_style.emphasis);
}

std::vector<std::pair<int, int>> RowLabel::emphasised() {
    findHits();
    std::vector<std::pair<int, int>> spans;
    for (const QTextLayout::FormatRange& range : *m_formats) spans.emplace_back(range.start, range.length);
    return spans;
}

QList<QTextLayout::FormatRange> RowLabel::formatsIn(int start, int length, int shift) const {
    QList<QTextLayout::FormatRange> out;
    for (QTextLayout::FormatRange range : *m_formats) {
        const int from = std::max(range.start, start);
        const int to = std::min(range.start + range.length, start + length);
        if (from >= to) continue;
        range.start = from + shift;
        range.length = to - from;
        out.append(range);
    }
    return out;
}

std::unique_ptr<QTextLayout> RowLabel::oneLine(const QString& text, QList<QTextLayout::FormatRange> formats) const {
    auto layout = std::make_unique<QTextLayout>(text, m_style.font);
    // Laying the line out shapes it; kept, the glyphs serve every repaint instead of being shaped again each time.
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

QString RowLabel::elided(const QString& text, Qt::TextElideMode mode, qreal width) const {
    const QFontMetricsF metrics(m_style.font);
    const qreal charWidth = std::max<qreal>(1, metrics.averageCharWidth());
    // Eliding shapes all of the text it is given, up to a 512-character label for a row that shows fifty.
    if (mode == Qt::ElideRight) {
        // Cut at its end, a text keeps a start that only its first characters decide: a head half as wide again as
        // the row is cut instead, and its cut taken once it falls well before the head's end, where what follows
        // could no longer move it.
        constexpr qsizetype margin = 16;
        for (qsizetype keep = qsizetype(1.5 * width / charWidth) + 2 * margin; keep < text.size(); keep *= 2) {
            QString cut = metrics.elidedText(text.left(keep), mode, width);
            if (cut.size() + margin <= keep) return cut;
        }
        return metrics.elidedText(text, mode, width);
    }
    // Otherwise it gets the start (and, cutting in the middle, the end) once that is at least twice as wide as what
    // can show of it, so that the cut is far from where the text is elided and the result is the whole text's.
    for (qsizetype keep = qsizetype(2 * width / charWidth) + 16;; keep *= 2) {
        if (text.size() <= 2 * keep) return metrics.elidedText(text, mode, width);
        const QString head = text.left(keep);
        if (mode == Qt::ElideMiddle) {
            const QString tail = text.right(keep);
            // Each side shows at most half the width.
            if (metrics.horizontalAdvance(head) >= width && metrics.horizontalAdvance(tail) >= width)
                return metrics.elidedText(head + tail, mode, width);
        } else if (metrics.horizontalAdvance(head) >= 2 * width) {
            return metrics.elidedText(head, mode, width);
        }
    }
}

std::optional<RowLabel::Cut> RowLabel::cutAroundKept(const QString& part, Span kept, qreal width) const {
    const QString ellipsis(QChar(0x2026));
    const QFontMetricsF metrics(m_style.font);
    const QString head = part.left(kept.start);
    const QString keptText = part.mid(kept.start, kept.length);
    const QString tail = part.mid(kept.start + kept.length);
    const int tailFrom = kept.start + kept.length;
    // What follows the kept characters gives way first (a card's code after its last four).
    const qreal headAndKept = metrics.horizontalAdvance(head + keptText);
    if (!tail.isEmpty() && headAndKept < width) {
        const QString cutTail = elided(tail, Qt::ElideRight, width - headAndKept);
        if (!cutTail.isEmpty()) {
            Cut cut;
            cut.text = head + keptText + cutTail;
            cut.resumed = {tailFrom + int(cutTail.size()), 0};
            return cut;
        }
    }
    // Then what comes before them; a "…" after them says that more was there.
    const QString after = tail.isEmpty() ? QString() : ellipsis;
    const qreal room = width - metrics.horizontalAdvance(after);
    const QString cutHead = elided(head, Qt::ElideRight, room - metrics.horizontalAdvance(keptText));
    Cut cut;
    if (cutHead.size() > 1) {
        cut.text = cutHead + keptText + after;
        cut.resumed = {kept.start, kept.length};
        return cut;
    }
    // Where not even a letter of it fits, the start is cut, up to the kept characters.
    const QString end = elided(head + keptText, Qt::ElideLeft, room);
    if (!end.startsWith(ellipsis) || end.size() - 1 < kept.length) return std::nullopt;
    cut.text = end + after;
    cut.resumed = {tailFrom - int(end.size() - 1), int(end.size() - 1)};
    return cut;
}

RowLabel::Cut RowLabel::cutText(int start, int length, qreal width, bool continues) const {
    const QString part = m_shown.mid(start, length);
    const QString ellipsis(QChar(0x2026));
    Cut cut{start, length, width, continues, elided(part, m_style.truncation, width)};
    const Span kept{m_style.kept.start - start, m_style.kept.length};
    if (!continues && kept.length > 0 && kept.start > 0 && kept.start + kept.length <= length &&
        start + length == m_shown.size() && cut.text != part) {
        // Where not even the kept characters fit, they are cut from the start, and what follows them is gone.
        const int keptEnd = kept.start + kept.length;
        const std::optional<Cut> around = cutAroundKept(part, kept, width);
        cut.text = around ? around->text : elided(part.left(keptEnd), Qt::ElideLeft, width);
        const int shownEnd = int(cut.text.size()) - 1;
        cut.resumed = around ? around->resumed : Span{keptEnd - shownEnd, shownEnd};
    }
    if (continues && !cut.text.contains(ellipsis)) {
        // The line fits, but more text follows: make room for the mark at its end.
        cut.text = elided(part + ellipsis + ellipsis, Qt::ElideRight, width);
        if (!cut.text.endsWith(ellipsis)) cut.text += ellipsis;
        while (cut.text.endsWith(ellipsis + ellipsis)) cut.text.chop(1);
    }
    const int mark = int(cut.text.indexOf(ellipsis));
    if (mark >= 0 && cut.resumed == Span{}) {
        // Cut by Qt: text after the mark is the part's tail.
        const int tail = int(cut.text.size()) - mark - 1;
        cut.resumed = {length - tail, tail};
    }
    return cut;
}

std::unique_ptr<QTextLayout> RowLabel::cutLine(int start, int length, qreal width, bool continues) {
    if (!m_cut || m_cut->start != start || m_cut->length != length || m_cut->width != width ||
        m_cut->continues != continues)
        m_cut = cutText(start, length, width, continues);
    const QString& shown = m_cut->text;
    const int mark = int(shown.indexOf(QChar(0x2026)));
    if (mark < 0) return oneLine(shown, formatsIn(start, length, -start));
    // Text before the mark is the part's head; text after it comes from where `resumed` says.
    QList<QTextLayout::FormatRange> formats = formatsIn(start, std::min(mark, length), -start);
    const Span resumed = m_cut->resumed;
    if (resumed.length > 0)
        formats += formatsIn(start + resumed.start, resumed.length, mark + 1 - (start + resumed.start));
    return oneLine(shown, formats);
}

void RowLabel::measure(qreal width) {
    if (width == m_width) return;
    m_width = width;
    m_linesWidth = -1;
    m_lines.clear();
    m_spans.clear();
    const int limit = std::max(1, m_style.lineLimit);
    if (limit > 1) {
        // The hits' heavier font takes more room.
        findHits();
        QTextLayout wrapped(m_shown, m_style.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        wrapped.setTextOption(option);
        wrapped.setFormats(*m_formats);
        wrapped.beginLayout();
        while (int(m_spans.size()) < limit + 1) {
            const QTextLine line = RowLineBreaks::next(wrapped, width);
            if (!line.isValid()) break;
            m_spans.emplace_back(line.textStart(), line.textLength());
        }
        wrapped.endLayout();
    }
    // A single line is the first paragraph, cut: it needs no wrapping.
    if (m_spans.empty()) m_spans.emplace_back(0, 0);
    m_overflows = int(m_spans.size()) > limit;
    m_spans.resize(std::min(m_spans.size(), std::size_t(limit)));
    const qreal lines = qreal(m_spans.size());
    m_height = lines * QFontMetricsF(m_style.font).height() + (lines - 1) * lineSpacing;
}

void RowLabel::layOut(qreal width) {
    measure(width);
    if (m_linesWidth == width) return;
    m_linesWidth = width;
    findHits();
    m_lines.clear();
    const qreal lineHeight = QFontMetricsF(m_style.font).height();
    const bool cutsLast = m_overflows || std::max(1, m_style.lineLimit) == 1;
    qreal y = 0;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        auto [start, length] = m_spans[i];
        std::unique_ptr<QTextLayout> layout;
        if (i + 1 == m_spans.size() && cutsLast) {
            // The last line shows up to its paragraph's end, cut; a single line takes the whole first paragraph.
            int end = start;
            while (end < m_shown.size() && m_shown[end] != QChar::LineSeparator) ++end;
            const bool continues = end < m_shown.size();
            layout = cutLine(start, end - start, width, continues);
        } else {
            // Drop the separator that ended the line.
            while (length > 0 && m_shown[start + length - 1] == QChar::LineSeparator) --length;
            layout = oneLine(m_shown.mid(start, length), formatsIn(start, length, -start));
        }
        m_lines.push_back({std::move(layout), y});
        y += lineHeight + lineSpacing;
    }
}

qreal RowLabel::height(qreal width) {
    measure(width);
    return m_height;
}

QStringList RowLabel::shownLines(qreal width) {
    layOut(width);
    QStringList lines;
    for (const Line& line : m_lines) lines << line.layout->text();
    return lines;
}

void RowLabel::paint(QPainter& painter, const QPointF& topLeft, qreal width) {
    layOut(width);
    painter.save();
    painter.setClipRect(QRectF(topLeft, QSizeF(width, m_height + 2)), Qt::IntersectClip);
    for (const Line& line : m_lines) line.layout->draw(&painter, topLeft + QPointF(0, line.y));
    painter.restore();
}

}  // namespace vanto
