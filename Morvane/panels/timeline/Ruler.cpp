/*
 * Paints the time ruler through a cached pixmap. Each paint compares a key of everything the
 * picture depends on with the key last drawn, redraws on a difference and then copies the pixmap
 * to the screen.
 */
#include "panels/timeline/Ruler.h"

#include "panels/timeline/RulerMarks.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kestrava {

namespace {

constexpr double majorTick = 7;
constexpr double minorTick = 4;
constexpr double labelCentre = 12;

} // namespace

Ruler::Ruler(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Ruler::setScale(double duration, double scale)
{
    if (duration == duration_ && scale == scale_)
        return;
    duration_ = duration;
    scale_ = scale;
    update();
}

void Ruler::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Anything new that affects the drawing must join this key, or an outdated picture stays on
    // screen.
    const Key key{duration_, scale_, size(), ratio, Theme::muted().rgba()};
    if (picture_.isNull() || key != drawn_) {
        // Sized in device pixels: 200 by 30 points at a ratio of 2 make 400 by 60. Setting the
        // ratio before painting lets the drawing code work in points.
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        // A new pixmap starts with undefined content.
        picture_.fill(Qt::transparent);
        QPainter painter(&picture_);
        draw(painter);
        drawn_ = key;
    }
    QPainter(this).drawPixmap(0, 0, picture_);
}

void Ruler::draw(QPainter& painter) const
{
    const QFont font = Fonts::mono(10);
    const QFontMetricsF metrics(font);
    const double bottom = height();
    const QColor muted = Theme::muted();
    // Labels are measured with the font they are drawn in, so their placement fits the real
    // widths.
    const auto marks = RulerMarks::of(
        duration_, scale_, width(), [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    painter.setFont(font);
    for (const RulerMark& mark : marks) {
        const double tall = mark.major ? majorTick : minorTick;
        painter.fillRect(QRectF(mark.x, bottom - tall, 1, tall), withOpacity(muted, mark.major ? 0.42 : 0.22));
        if (mark.label.isEmpty())
            continue;
        painter.setPen(muted);
        const double w = metrics.horizontalAdvance(mark.label);
        painter.drawText(QRectF(mark.labelX, labelCentre - metrics.height() / 2, w + 1, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, mark.label);
    }
}

} // namespace kestrava
