#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace kestrava {

// The scene's picture with the focus marker; a press or drag on it moves the focus. Its width is given, its
// height follows the picture's shape.
class FocusPicture : public QWidget {
    Q_OBJECT
public:
    explicit FocusPicture(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // The focus as fractions of the picture from its top-left corner.
    void setFocusPoint(QPointF focus);
    QPointF focusPoint() const { return focus_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // Fractions clamped to 0...1.
    void moved(QPointF focus);
    void centred();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QPointF focus_{0.5, 0.5};
};

} // namespace kestrava
