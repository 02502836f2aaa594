#pragma once

#include <QString>
#include <QWidget>

namespace vanto {

// One key of the hot key, drawn large on the try-it page: its name on a raised rounded cap.
class LargeKeycap : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumSide = 64;
    static constexpr qreal radius = 10;

    explicit LargeKeycap(QString symbol, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

}  // namespace vanto
