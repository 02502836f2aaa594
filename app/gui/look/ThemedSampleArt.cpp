#include "app/gui/look/ThemedSampleArt.h"

#include "app/gui/look/MediaArt.h"
#include "app/gui/look/SeedPalettes.h"

#include <QGuiApplication>

namespace vanto {

ThemedSampleArt::ThemedSampleArt() : m_theme(QGuiApplication::palette(), Appearance{}) {}

void ThemedSampleArt::draw(const ClipItem& item, QPainter& painter, const QRectF& frame) const {
    const MediaInfo* media = item.content.asMedia();
    if (!media) return;
    MediaArt{media->art, SeedPalettes::palette(item.id, m_theme)}.draw(painter, frame, m_theme);
}

}  // namespace vanto
