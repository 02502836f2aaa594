#pragma once

#include "core/paste/PasteFormat.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace vanto {

// The renderings of an item as chips, the chosen one in the accent colour, and the hint that the arrow keys
// change it. Assistive technology sees one picker, "Paste format", whose options are the chips. Main thread only.
class FormatChips : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal chipHeight = 24;
    static constexpr qreal chipPadding = 10;
    static constexpr int spacing = 4;
    static constexpr int inset = 16;
    static constexpr int bottomInset = 10;

    static QString hint();
    static QString accessibleTitle();

    FormatChips(std::vector<PasteFormat> formats, std::string chosenID, std::function<void(const std::string&)> choose,
                QWidget* parent = nullptr);

    const std::string& chosenID() const { return m_chosenID; }
    // The chips, in the order of the formats.
    std::vector<QWidget*> chips() const { return m_chips; }

private:
    class Chip;

    std::string m_chosenID;
    std::vector<QWidget*> m_chips;
};

}  // namespace vanto
