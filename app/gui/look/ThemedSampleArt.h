#pragma once

#include "app/base/sample/SampleArt.h"
#include "app/gui/look/Theme.h"

namespace vanto {

// The sample histories' pictures as the look draws placeholders (MediaArt in the seed palettes). Rendered pictures
// are content, not views: always in the light appearance, so they are dimmed only where they are shown in the
// dark. Main thread.
class ThemedSampleArt : public SampleArt {
public:
    ThemedSampleArt();

    void draw(const ClipItem& item, QPainter& painter, const QRectF& frame) const override;

private:
    Theme m_theme;
};

}  // namespace vanto
