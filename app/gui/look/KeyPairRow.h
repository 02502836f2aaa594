#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QPainter;
class QRectF;

namespace vanto {

class Theme;

// Keys on their caps, each beside what it does, centred: all pairs on one line when they fit the width, else one
// pair per line (the Linux key names are longer than glyphs). One element for assistive technology, named by its
// owner.
class KeyPairRow : public QWidget {
    Q_OBJECT

public:
    struct Pair {
        QString keys;
        QString label;

        friend bool operator==(const Pair&, const Pair&) = default;
    };

    static constexpr qreal lineHeight = 30;
    static constexpr qreal pairSpacing = 14;
    static constexpr qreal keySpacing = 4;

    explicit KeyPairRow(std::vector<Pair> pairs, QWidget* parent = nullptr);

    const std::vector<Pair>& pairs() const { return m_pairs; }
    // The width the pairs take on one line.
    qreal oneLineWidth() const;
    // The lines the pairs take at the width: each line the pairs it holds.
    std::vector<std::vector<Pair>> lines(qreal width) const;

    // Draws the pairs centred on one line across the band, vertically centred in it.
    static void paintLine(QPainter& painter, const std::vector<Pair>& line, const QRectF& band, const Theme& theme);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static qreal pairWidth(const Pair& pair);

    std::vector<Pair> m_pairs;
};

}  // namespace vanto
