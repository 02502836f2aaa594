#pragma once

#include "app/gui/look/KeyPairRow.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace vanto {

// One hint: the keys, as shown on a key cap, and what they do.
using KeyHintEntry = KeyPairRow::Pair;

// The keys the preview answers to, each on a key cap beside its label, centred on one line. One element for
// assistive technology, which reads the keys in words. The keys themselves are handled by the panel.
class KeyHintRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 30;

    // "Enter, Paste; Control C, Copy; …": each hint's keys spoken, ", " and its label, joined by "; ".
    static QString accessibleLabel(const std::vector<KeyHintEntry>& hints);

    explicit KeyHintRow(std::vector<KeyHintEntry> hints, QWidget* parent = nullptr);

    const std::vector<KeyHintEntry>& hints() const { return m_hints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<KeyHintEntry> m_hints;
};

}  // namespace vanto
