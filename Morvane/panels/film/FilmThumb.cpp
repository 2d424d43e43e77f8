/*
 * Draws one picture stretched over a rounded plate and repaints only when the picture changes.
 */
#include "panels/film/FilmThumb.h"

#include "shell/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrava {

FilmThumb::FilmThumb(int width, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(width, plateHeight(width));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int FilmThumb::plateHeight(int width)
{
    return int(std::lround(width * 9.0 / 16.0));
}

// A copied QImage keeps its cache key, so handing over the same picture on every refresh costs no
// repaint; a null image brings back the bare plate.
void FilmThumb::setImage(const QImage& image)
{
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    update();
}

void FilmThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = cornerRadius(width());
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    // The clip must precede both draws, or their corners would stay square.
    painter.setClipPath(plate);
    painter.fillRect(rect(), Theme::trough());
    if (!image_.isNull())
        painter.drawImage(QRectF(rect()), image_);
}

} // namespace kestrava
