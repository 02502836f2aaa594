#include "app/gui/views/strip/StackedThumbnail.h"

#include "app/gui/previews/FileThumbnail.h"
#include "app/gui/views/item/Thumbnail.h"
#include "app/gui/views/strip/RoundedRect.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vanto {

namespace {

// A spring of 0.35 s response and 0.75 damping, over the animation's length.
constexpr qreal response = 0.35;
constexpr qreal damping = 0.75;

StackedThumbnail::Placement lerp(const StackedThumbnail::Placement& a, const StackedThumbnail::Placement& b, qreal t) {
    return {a.scale + (b.scale - a.scale) * t, a.rotation + (b.rotation - a.rotation) * t,
            a.offset + (b.offset - a.offset) * t};
}

}  // namespace

StackedThumbnail::StackedThumbnail(MediaInfo media, Uuid id, QObject* parent)
    : QObject(parent), m_media(std::move(media)), m_id(id) {
    const std::vector<URL> urls = m_media.allFileURLs();
    for (std::size_t i = 0; i < std::min<std::size_t>(2, urls.size()); ++i) {
        m_files.push_back(std::make_unique<FileThumbnail>(urls[i]));
        connect(m_files.back().get(), &FileThumbnail::changed, this, &StackedThumbnail::changed);
    }
    m_animation.setDuration(springMs);
    QEasingCurve curve;
    curve.setCustomType(&StackedThumbnail::spring);
    m_animation.setEasingCurve(curve);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_raise = value.toReal();
        emit changed();
    });
}

StackedThumbnail::~StackedThumbnail() = default;

qreal StackedThumbnail::spring(qreal progress) {
    if (progress >= 1) return 1;
    const qreal t = progress * springMs / 1000.0;
    const qreal omega = 2 * std::numbers::pi / response;
    const qreal damped = omega * std::sqrt(1 - damping * damping);
    return 1 -
           std::exp(-damping * omega * t) * (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

void StackedThumbnail::setRaised(bool isRaised, bool reducedMotion) {
    if (isRaised == m_isRaised) return;
    m_isRaised = isRaised;
    m_animation.stop();
    const qreal target = isRaised ? 1 : 0;
    if (reducedMotion) {
        m_raise = target;
        emit changed();
        return;
    }
    m_animation.setStartValue(m_raise);
    m_animation.setEndValue(target);
    m_animation.start();
}

StackedThumbnail::Placement StackedThumbnail::placement(Card card, qreal raise) {
    switch (card) {
        case Card::back1:
            return lerp({0.94, 0, {5, -5}}, {0.74, 9, {16, -3}}, raise);
        case Card::back0:
            return lerp({0.97, 0, {1, -1}}, {0.74, -10, {-16, -3}}, raise);
        case Card::front:
            return lerp({1, 0, {-5, 5}}, {0.78, -2, {0, 4}}, raise);
    }
    return {};
}

void StackedThumbnail::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const qreal shown = std::clamp<qreal>(m_raise, 0, 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(roundedRect(frame, 10), Qt::IntersectClip);
    if (shown > 0) {
        painter.setOpacity(shown);
        painter.fillPath(roundedRect(frame, 10), theme.fill());
        painter.setOpacity(1);
    }
    for (const Card card : {Card::back1, Card::back0, Card::front}) paintCard(painter, frame, card, theme);
    painter.restore();
}

void StackedThumbnail::paintCard(QPainter& painter, const QRectF& frame, Card card, const Theme& theme) const {
    const Placement place = placement(card, m_raise);
    const QSizeF size = cardSize(frame.size());
    const QRectF local(QPointF(-size.width() / 2, -size.height() / 2), size);
    const QPainterPath outline = roundedRect(local, 8);
    const qreal shown = std::clamp<qreal>(m_raise, 0, 1);

    painter.save();
    painter.translate(frame.center() + place.offset);
    painter.rotate(place.rotation);
    painter.scale(place.scale, place.scale);
    if (card == Card::front && shown > 0) {
        // The raised front card's shadow: a few faint copies below it.
        for (int step = 3; step >= 1; --step) {
            const qreal grow = 4.0 * step / 3;
            QColor shade(Qt::black);
            shade.setAlphaF(float(0.25 * shown / 3));
            painter.fillPath(roundedRect(local.adjusted(-grow, -grow + 2, grow, grow + 2), 8 + grow), shade);
        }
    }
    painter.fillPath(outline, theme.fill());
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    if (card == Card::front) {
        Thumbnail{m_media, m_id}.paint(painter, local, theme);
    } else {
        const std::size_t layer = card == Card::back0 ? 0 : 1;
        if (layer < m_files.size() && shown > 0) {
            painter.setOpacity(painter.opacity() * shown);
            m_files[layer]->paint(painter, local, theme);
        }
    }
    painter.restore();
    painter.setPen(QPen(theme.separator(), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(local.adjusted(0.25, 0.25, -0.25, -0.25), 8));
    painter.restore();
}

}  // namespace vanto
