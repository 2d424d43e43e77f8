#pragma once

#include <QLineEdit>

namespace kestrava {

// The text field of the kit: 30 pixels high on a card with a hairline border.
class Field : public QLineEdit {
    Q_OBJECT
public:
    explicit Field(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrava
