#pragma once

#include "app/gui/views/item/ItemAccessibilityActions.h"
#include "app/gui/views/item/ItemPointer.h"
#include "core/model/ClipItem.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace vanto {

class MediaStrip;
class PopoverModel;
class StackedThumbnail;

// One picture of the media strip: the item's thumbnail (a stack for a group of files) with its selection or
// focus ring, media badge, pick number and hover wash. The pointer acts on it as on the item's row (ItemPointer).
// Assistive technology sees one button per picture.
class MediaStripThumbnail : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal radius = 10;
    static constexpr qreal dimmedBadgeOpacity = 0.35;

    // What the strip decides for a picture at one moment.
    struct State {
        bool isSelected = false;
        bool isStripFocus = false;
        bool isHovered = false;
        // A modifier is held alone: the badge steps back.
        bool dimsBadge = false;
        std::optional<std::size_t> pickNumber;
        friend bool operator==(const State&, const State&) = default;
    };

    MediaStripThumbnail(MediaStrip& strip, PopoverModel& model, ClipItem item, QWidget* parent);
    ~MediaStripThumbnail() override;

    // Follows another model (a new opening's), or none while the panel is closed, as if new.
    void setModel(PopoverModel* model);
    const ClipItem& item() const { return m_item; }
    const MediaInfo& media() const { return *m_item.content.asMedia(); }
    const State& state() const { return m_state; }
    void setState(const State& state);
    void setItem(ClipItem item);
    // "Image, photo.png, Firefox · 5 min ago" (kind, name and caption).
    QString accessibilityLabel() const;
    std::vector<ItemAccessibilityActions::Action> accessibilityActions() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void makeStack();

    MediaStrip& m_strip;
    PopoverModel* m_model;
    ClipItem m_item;
    State m_state;
    std::unique_ptr<StackedThumbnail> m_stack;
    ItemPointer m_pointer;
};

}  // namespace vanto
