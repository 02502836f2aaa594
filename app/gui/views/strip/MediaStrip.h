#pragma once

#include "core/model/ClipItem.h"
#include "core/search/Selection.h"
#include "core/support/Date.h"

#include <QScrollArea>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace vanto {

class MediaStripThumbnail;
class PopoverModel;

// The row of recent pictures above the list, spanning the panel's full width while its first picture lines up
// with the content, and under it a caption for the strip's focus item with the Quick Look key. It follows the
// model's selection: when the remembered strip item changes it scrolls that picture to the centre (at once with
// reduced motion; never when the strip first appears). Its only state is the picture under the pointer.
class MediaStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal rowSpacing = 6;
    static constexpr qreal captionHeight = 20;
    static constexpr int scrollMs = 250;

    explicit MediaStrip(PopoverModel& model, QWidget* parent = nullptr);

    // Follows another model (a new opening's) as if it first appeared for it, keeping its pictures' widgets; none
    // while the panel is closed.
    void setModel(PopoverModel* model);

    // The strip's height for the thumbnail height: the row, its spacing and the caption line.
    static qreal stripHeight(qreal thumbnailHeight) { return thumbnailHeight + rowSpacing + captionHeight; }
    // The remembered strip item, else the first picture.
    static std::optional<Uuid> focusID(const std::vector<Uuid>& mediaIDs, const Selection& selection);
    // The source application and the relative copy time, joined by " · "; empty without an item.
    static QString caption(const std::optional<ClipItem>& item, Date now);
    static QString accessibilityLabel(const ClipItem& item, const MediaInfo& media, Date now);

    // Shows these items with this selection.
    void present(const std::vector<Uuid>& mediaIDs, const Selection& selection);
    const std::vector<MediaStripThumbnail*>& thumbnails() const { return m_thumbnails; }
    QScrollArea& scrollArea() const { return *m_scroll; }
    std::optional<Uuid> hoveredID() const { return m_hoveredID; }
    void setHovered(const Uuid& id);
    // Only when this picture is still the hovered one (a late leave never clears a newer enter).
    void clearHovered(const Uuid& id);
    std::optional<Uuid> focusID() const { return focusID(m_mediaIDs, m_selection); }
    QString captionText() const;
    Date now() const;
    // Keeps the strip's pictures current with the model's marks (held key, picks, blinking).
    void refreshStates();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollTo(const Uuid& id);
    void layoutThumbnails();

    PopoverModel* m_model;
    // The context of the connections to the model followed.
    std::unique_ptr<QObject> m_following;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    std::vector<MediaStripThumbnail*> m_thumbnails;
    std::vector<Uuid> m_mediaIDs;
    Selection m_selection;
    bool m_hasShown = false;
    std::optional<Uuid> m_hoveredID;
    QVariantAnimation m_scrollAnimation;
};

}  // namespace vanto
