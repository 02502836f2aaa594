#pragma once

#include "app/gui/look/Theme.h"
#include "core/model/MediaInfo.h"
#include "core/support/Uuid.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>

#include <memory>
#include <vector>

class QPainter;

namespace vanto {

class FileThumbnail;

// A group of copied files as a stack of cards: at rest a tidy diagonal pile, raised (selected or hovered) the two
// back cards swing out showing the first two files while the front card, the item's thumbnail, shrinks and drops
// with a shadow. Raising springs (an eased animation) unless motion is reduced. changed() asks for a redraw.
class StackedThumbnail : public QObject {
    Q_OBJECT

public:
    enum class Card { back1, back0, front };
    // Where a card lies: scaled and rotated (degrees, clockwise) about its centre, then moved.
    struct Placement {
        qreal scale = 1;
        qreal rotation = 0;
        QPointF offset;

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    static constexpr int springMs = 500;

    StackedThumbnail(MediaInfo media, Uuid id, QObject* parent = nullptr);
    ~StackedThumbnail() override;

    const MediaInfo& media() const { return m_media; }
    bool isRaised() const { return m_isRaised; }
    void setRaised(bool isRaised, bool reducedMotion);
    // 0 at rest, 1 raised; in between (and a little beyond) while the spring moves.
    qreal raise() const { return m_raise; }
    QVariantAnimation& animation() { return m_animation; }

    static Placement placement(Card card, qreal raise);
    // The cards are the frame less 10 each way.
    static QSizeF cardSize(const QSizeF& frame) { return frame - QSizeF(10, 10); }
    // The spring's course over the animation's progress: overshoots a little and settles at 1.
    static qreal spring(qreal progress);

    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;

signals:
    void changed();

private:
    void paintCard(QPainter& painter, const QRectF& frame, Card card, const Theme& theme) const;

    MediaInfo m_media;
    Uuid m_id;
    // The first two files, shown on the back cards.
    std::vector<std::unique_ptr<FileThumbnail>> m_files;
    bool m_isRaised = false;
    qreal m_raise = 0;
    QVariantAnimation m_animation;
};

}  // namespace vanto
