#pragma once

#include <QPixmap>
#include <QWidget>

#include <tuple>

namespace kestrava {

// The time scale across the top of the track canvas: a tick per whole second and "mm:ss" labels on the major
// ones. Its x 0 is time 0. It takes no clicks; the picture is kept until the duration, the scale, the size or the
// appearance changes.
class Ruler : public QWidget {
    Q_OBJECT
public:
    explicit Ruler(QWidget* parent = nullptr);

    void setScale(double duration, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Key = std::tuple<double, double, QSize, qreal, QRgb>;

    void draw(QPainter& painter) const;

    double duration_ = 0;
    double scale_ = 0;
    QPixmap picture_;
    Key drawn_;
};

} // namespace kestrava
