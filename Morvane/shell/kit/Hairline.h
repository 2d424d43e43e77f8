#pragma once

#include <QWidget>

namespace kestrava {

// The one-pixel separator: a line of the hairline colour, across (free width) or `vertical` (free height).
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(bool vertical = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrava
