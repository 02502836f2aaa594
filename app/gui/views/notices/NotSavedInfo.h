#pragma once

#include "app/gui/views/notices/InfoBubbleView.h"

namespace vanto {

// Why a row carries the Not Saved badge: the copy was larger than capture keeps.
class NotSavedInfo : public InfoBubbleView {
    Q_OBJECT

public:
    // "This image is too large to keep in history." or the same for text.
    static QString reason(bool isImage);
    // The limits capture applies, as file sizes: "Vanto keeps text up to 10 MB and images up to 50 MB."
    static QString limits();
    // "Until you copy something else, Ctrl+V still pastes it." with the key as shown, or in words for tooltips.
    static QString stillPastes(bool keyInWords);
    // The badge's tooltip: the reason, the limits and the paste note with the key in words.
    static QString explanation(bool isImage);

    explicit NotSavedInfo(bool isImage, QWidget* parent = nullptr);
};

}  // namespace vanto
