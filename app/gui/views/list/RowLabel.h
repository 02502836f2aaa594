#pragma once

#include "core/search/SearchHighlight.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace vanto {

// The text of a row: the search hits in a heavier font, wrapped at words into at most `lineLimit` lines, 2 apart
// when there are several. A line that does not show the rest of the text ends in "…": the tail of the last line
// is cut (around the kept part, when there is one), or, in the middle mode (file names), its middle. Laid out once
// per width.
class RowLabel {
public:
    // Characters [start, start + length) of the text.
    struct Span {
        int start = 0;
        int length = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    struct Style {
        QFont font;
        // The font of the hits.
        QFont emphasis;
        int lineLimit = 1;
        Qt::TextElideMode truncation = Qt::ElideRight;
        // Characters never cut on a last line that ends the text, while they fit: what follows them is cut first,
        // then what comes before them.
        Span kept{};

        friend bool operator==(const Style& a, const Style& b) {
            return a.font == b.font && a.emphasis == b.emphasis && a.lineLimit == b.lineLimit &&
                   a.truncation == b.truncation && a.kept == b.kept;
        }
    };

    static constexpr qreal lineSpacing = 2;

    // The hits of `query` are found when first needed: a row scrolled out of sight needs them only when its text
    // wraps. False when the label was already this.
    bool set(const QString& text, std::string query, const Style& style);
    const QString& text() const { return m_text; }
    // The spans drawn in the emphasis font, as (start, length) of the text.
    std::vector<std::pair<int, int>> emphasised();
    // The hits as drawn: those whose ends fall outside the text or inside a character are left plain.
    static QList<QTextLayout::FormatRange> formats(const QString& text, const std::vector<SearchHighlight::Range>& hits,
                                                   const QFont& emphasis);

    qreal height(qreal width);
    // The lines as shown, for tests: "abc def", "gh…".
    QStringList shownLines(qreal width);
    // Drawn with the painter's pen as the text colour.
    void paint(QPainter& painter, const QPointF& topLeft, qreal width);

private:
    struct Line {
        std::unique_ptr<QTextLayout> layout;
        qreal y = 0;
    };

    // The lines' spans and the height at this width; the lines themselves are laid out when first drawn, so that a
    // row scrolled out of sight costs only its measure.
    void findHits();
    void measure(qreal width);
    void layOut(qreal width);
    // The characters [start, start + length) of the shown text on one line cut to `width`; with `continues` it
    // ends in "…" even when it fits.
    std::unique_ptr<QTextLayout> cutLine(int start, int length, qreal width, bool continues);
    // The text of that line, and where the text after its first "…" comes from.
    struct Cut;
    Cut cutText(int start, int length, qreal width, bool continues) const;
    // The part cut around the kept span, which lies inside it: none when even that does not fit.
    std::optional<Cut> cutAroundKept(const QString& part, Span kept, qreal width) const;
    // QFontMetricsF::elidedText in the label's font, without shaping more of a long text than can show.
    QString elided(const QString& text, Qt::TextElideMode mode, qreal width) const;
    std::unique_ptr<QTextLayout> oneLine(const QString& text, QList<QTextLayout::FormatRange> formats) const;
    // The hits inside [start, start + length), moved by `shift`.
    QList<QTextLayout::FormatRange> formatsIn(int start, int length, int shift) const;

    QString m_text;
    // Line breaks as line separators, so that the layout breaks there; same length as m_text.
    QString m_shown;
    std::string m_query;
    // The hits of m_query, once found.
    std::optional<QList<QTextLayout::FormatRange>> m_formats;
    Style m_style;
    qreal m_width = -1;
    // (start, length) of each shown line in m_shown; the last is cut when `m_overflows` or when only one is allowed.
    std::vector<std::pair<int, int>> m_spans;
    bool m_overflows = false;
    qreal m_height = 0;
    qreal m_linesWidth = -1;
    std::vector<Line> m_lines;
    // The last cut line. Cutting is measured in the plain font and shapes the text once more than laying the line
    // out: a new query, which changes only the hits, keeps it.
    struct Cut {
        int start = 0;
        int length = 0;
        qreal width = -1;
        bool continues = false;
        QString text;
        // The characters of the part that follow the first "…" of the text, as (offset in the part, length).
        Span resumed{};
    };
    std::optional<Cut> m_cut;
};

}  // namespace vanto
