/*
 * Draws the part of the page the zoom camera shows and turns clicks and drags into new centres for
 * the region. present() derives the camera from the region and the model's settings, and painting
 * and hit testing both read it through frame(). Mouse handlers only call focusZoom(), so the frame
 * moves when the region is presented again. From press to release, press_, inside_ and origin_
 * carry the gesture between the handlers.
 */
#include "panels/style/FrameTarget.h"

#include "editor/VudovaModel.h"
#include "panels/style/CanvasGeometry.h"
#include "panels/style/ZoomFrame.h"
#include "shell/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

FrameTarget::FrameTarget(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    TargetAccess::install(*this);
    setAccessibleName(QStringLiteral("Zoom center"));
    setToolTip(QStringLiteral("Drag this frame or click to move the center"));
    setCursor(Qt::OpenHandCursor);
}

// Must run again after a change of the region, the zoom scale or the aperture, since the camera is
// computed only here. If the model is gone, the last camera stays.
void FrameTarget::present(const ZoomRegion& region)
{
    region_ = region;
    if (model_)
        camera_ = ZoomFrame::camera(region, model_->settings().autoZoomScale, model_->aperture());
    update();
}

// The camera window is in fractions of the page. On a widget of 800 by 450, a window at (0.25,
// 0.25) sized 0.5 by 0.5 becomes (200, 112.5) sized 400 by 225.
QRectF FrameTarget::frame() const
{
    const QRectF window = camera_.window();
    const QSizeF size = this->size();
    return {window.x() * size.width(), window.y() * size.height(), window.width() * size.width(),
        window.height() * size.height()};
}

void FrameTarget::act(const QString& action)
{
    if (action == QStringLiteral("Center"))
        focus(QPointF(0.5, 0.5));
}

QString FrameTarget::where() const
{
    return CanvasGeometry::position(camera_.center());
}

void FrameTarget::focus(QPointF point)
{
    if (model_)
        model_->focusZoom(region_.id, point);
}

void FrameTarget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();
    const QRectF box = frame();
    QPainterPath dim;
    // With the odd-even rule the inner rectangle, covered twice, stays unfilled, so only the area
    // around the frame is dimmed.
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(all);
    dim.addRect(box);
    p.fillPath(dim, QColor(0, 0, 0, 128));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(box);
    p.setPen(QPen(QColor(255, 255, 255, 140), 0.6));
    for (const double third : {1.0 / 3, 2.0 / 3}) {
        const double x = box.left() + box.width() * third;
        const double y = box.top() + box.height() * third;
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    p.setPen(QPen(Theme::accent(), 4, Qt::SolidLine, Qt::FlatCap));
    constexpr double arm = 10;
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        // The sign turns each arm inwards: the left corners draw to the right, the right corners
        // to the left, and likewise for top and bottom.
        const double dx = corner.x() < box.center().x() ? arm : -arm;
        const double dy = corner.y() < box.center().y() ? arm : -arm;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
    }
}

void FrameTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    press_ = event->position();
    // Decided once at the press and kept for the whole gesture, because the frame may move under
    // the pointer afterwards.
    inside_ = frame().contains(press_);
    // Cleared before frameMoved(), which can set it. A value afterwards means the frame is being
    // dragged, and the closed hand shows that.
    origin_.reset();
    if (const std::optional<QPointF> point
        = CanvasGeometry::frameMoved(origin_, press_, inside_, QPointF(), camera_.center(), size()))
        focus(*point);
    if (origin_)
        setCursor(Qt::ClosedHandCursor);
}

void FrameTarget::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Passes the whole distance since the press, not the step since the last move.
    if (const std::optional<QPointF> point
        = CanvasGeometry::frameMoved(origin_, press_, inside_, event->position() - press_, camera_.center(), size()))
        focus(*point);
    if (origin_)
        setCursor(Qt::ClosedHandCursor);
}

void FrameTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Needs origin_ as the gesture left it, so the reset comes after this call.
    if (const std::optional<QPointF> point = CanvasGeometry::frameEnded(origin_, press_, size()))
        focus(*point);
    pressed_ = false;
    origin_.reset();
    setCursor(Qt::OpenHandCursor);
}

} // namespace kestrava
