#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace kestrava {

// The logo mark: two joined slanted bands, square, filled with the foreground colour of its surroundings (the
// palette's window text).
class VudovaMark : public QWidget {
    Q_OBJECT
public:
    explicit VudovaMark(QWidget* parent = nullptr);

    // Draws the mark into the largest square that fits in `box`, centred.
    static void paint(QPainter& painter, const QRectF& box, const QColor& colour);

    QSize sizeHint() const override { return {16, 16}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrava
