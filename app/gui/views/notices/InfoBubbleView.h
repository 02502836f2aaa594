#pragma once

#include "app/base/popover/InfoBubble.h"
#include "app/gui/look/PanelSurface.h"
#include "app/gui/views/parts/TextBlock.h"

#include <QFont>
#include <QString>

#include <memory>

class QVBoxLayout;

namespace vanto {

// The floating explanation beside a row's badge: a heading and a few sentences in a column 260 pixels wide on a
// panel surface. SmartPasteInfo, ProtectedInfo and NotSavedInfo fill it.
class InfoBubbleView : public PanelSurface {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal columnWidth = 260;
    static constexpr qreal padding = 12;
    static constexpr qreal spacing = 6;

    // The bubble that explains the content.
    static std::unique_ptr<InfoBubbleView> make(const InfoBubble::Content& content);

    // The column's texts in order, heading first.
    QStringList texts() const;

protected:
    explicit InfoBubbleView(QWidget* parent = nullptr);

    // A heading of a symbol and a title.
    void addHeading(const QString& title, const QString& symbol);
    // A row of text; one that wraps takes the lines it needs, another is cut at the end.
    TextBlock& addText(const QString& text, const QFont& font, bool wraps,
                       TextBlock::Tone tone = TextBlock::Tone::label);

private:
    class Heading;

    QVBoxLayout* m_column = nullptr;
    QStringList m_texts;
};

}  // namespace vanto
