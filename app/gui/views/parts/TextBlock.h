#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace vanto {

// A piece of text in one font and colour, as the status views and bubbles show it: at its natural width, wrapped
// at the width it is given, or cut at the end with an ellipsis. Assistive technology reads it as static text
// (its accessible name, else the text).
class TextBlock : public QWidget {
    Q_OBJECT

public:
    // How the text meets the width it is given.
    enum class Fit {
        // Its own width and lines; never wrapped or cut.
        natural,
        // Wrapped at the width, as high as its lines.
        wraps,
        // One line, cut at the end with an ellipsis when too long.
        elides,
    };
    enum class Tone { label, secondaryLabel };

    TextBlock(QString text, QFont font, Fit fit, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(QString text);
    void setTone(Tone tone);
    // Extra space between lines.
    void setLineSpacing(qreal spacing);
    // Lines centred instead of leading-aligned.
    void setCentered(bool centered);
    // A wrapping text never grows wider than this.
    void setMaximumTextWidth(qreal width);

    // The lines as drawn at the current width (an elided line with its ellipsis).
    QStringList shownLines() const;
    // The width of the text on unwrapped lines.
    qreal naturalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_fit == Fit::wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        QString text;
        qreal width;
        qreal height;
    };
    // The lines at `width`, wrapped or elided as the fit says.
    std::vector<Line> layOut(qreal width) const;
    // The same, kept: layouts ask for a text's size many times over at the same few widths.
    std::vector<Line> lines(qreal width) const;
    qreal linesHeight(const std::vector<Line>& lines) const;
    // The width lines are laid out in: a wrapping text's is capped.
    qreal availableWidth() const;

    QString m_text;
    QFont m_font;
    Fit m_fit;
    Tone m_tone = Tone::label;
    qreal m_lineSpacing = 0;
    bool m_isCentered = false;
    qreal m_maximumTextWidth = QWIDGETSIZE_MAX;
    // The lines at the widths asked for since the text last changed, and its natural width.
    mutable std::vector<std::pair<qreal, std::vector<Line>>> m_laidOut;
    mutable std::optional<qreal> m_naturalWidth;
};

}  // namespace vanto
