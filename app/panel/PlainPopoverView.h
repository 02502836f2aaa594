#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace vanto {

class PopoverModel;

// A plain stand-in for the panel's content until its real views exist: the search field bound to the model's query
// and the titles of what the model lists. Main thread only.
class PlainPopoverView : public QWidget {
    Q_OBJECT

public:
    // `model` must outlive the view.
    explicit PlainPopoverView(PopoverModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    // Typing anywhere in the panel types into the search field.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showQuery();
    void showItems();

    PopoverModel& m_model;
    QLineEdit* m_field;
    QListWidget* m_list;
};

}  // namespace vanto
