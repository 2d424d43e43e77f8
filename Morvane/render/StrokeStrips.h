#pragma once

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <memory>
#include <mutex>
#include <vector>

class QPainter;

namespace kestrava::paint {

// The outline of a rounded rectangle stroked once and kept as small pieces of picture (its corners and thin
// strips along its sides), so that a frame blends those pieces instead of rasterising the whole outline
// again. The pieces are made on the first draw; any number of threads may draw at once.
class StrokeStrips {
public:
    StrokeStrips() = default;
    // The outline of roundedRect(rect, radius) stroked with `pen` on a canvas of `canvas` pixels.
    StrokeStrips(const QRectF& rect, double radius, const QPen& pen, QSize canvas);

    // Draws the outline; on a painter that is moved, scaled, clipped or faded, or on a device larger than
    // the canvas, the outline is stroked afresh.
    void draw(QPainter& painter) const;

private:
    struct Strip {
        QPoint at;
        QImage picture;
    };
    struct Strips {
        std::once_flag made;
        std::vector<Strip> pieces;
    };

    void make(Strips& strips) const;

    QRectF rect_;
    double radius_ = 0;
    QPen pen_;
    QSize canvas_;
    std::shared_ptr<Strips> strips_;
};

} // namespace kestrava::paint
