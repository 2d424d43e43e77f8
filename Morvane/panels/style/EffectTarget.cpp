/*
 * Turns mouse drags and named one-percent moves into placeEffect() calls on the model. The
 * position is not changed here: effect_ is replaced only by present(), so the handle follows once
 * its owner presents the effect again. A drag runs from press through moves to release, and
 * anchor_ holds a value for just that time.
 */
#include "panels/style/EffectTarget.h"

#include "editor/VudovaModel.h"
#include "panels/style/CanvasGeometry.h"
#include "panels/style/EffectChoices.h"
#include "shell/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrava {

namespace {

// One accessibility action and its direction in percent steps; y grows downwards, so "Move up" is
// -1.
struct Nudge {
    const char* action;
    double dx;
    double dy;
};

constexpr Nudge nudges[] = {
    {"Move left", -1, 0},
    {"Move right", 1, 0},
    {"Move up", 0, -1},
    {"Move down", 0, 1},
};

} // namespace

EffectTarget::EffectTarget(VudovaModel& model, QUuid step, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , step_(step)
{
    TargetAccess::install(*this);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::OpenHandCursor);
}

void EffectTarget::present(const StepEffect& effect, QSizeF canvas, bool selected)
{
    effect_ = effect;
    canvas_ = canvas;
    setAccessibleName(QStringLiteral("Move ") + EffectChoices::raw(effect.kind));
    if (selected != selected_) {
        selected_ = selected;
        update();
    }
}

// Positions are fractions, so one step right takes x from 0.40 to 0.41. Repeated steps add up only
// if present() delivers the new position between them.
void EffectTarget::nudge(double dx, double dy)
{
    if (model_)
        model_->placeEffect(effect_, step_, QPointF(effect_.x + dx * 0.01, effect_.y + dy * 0.01));
}

QStringList EffectTarget::actions() const
{
    QStringList names;
    for (const Nudge& n : nudges)
        names << QString::fromUtf8(n.action);
    return names;
}

// A name that is not in the table does nothing.
void EffectTarget::act(const QString& action)
{
    for (const Nudge& n : nudges)
        if (action == QString::fromUtf8(n.action))
            nudge(n.dx, n.dy);
}

QString EffectTarget::where() const
{
    return CanvasGeometry::position(QPointF(effect_.x, effect_.y));
}

void EffectTarget::paintEvent(QPaintEvent*)
{
    if (!selected_ && !hovered_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // Insetting by half the pen width keeps the stroke inside the widget: a pen of 1.5 moves the
    // rectangle in by 0.75.
    const double width = selected_ ? 1.5 : 1;
    p.setPen(QPen(Theme::accent(), width));
    p.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 4, 4);
}

void EffectTarget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void EffectTarget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void EffectTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Measured in the parent's coordinates, because the handle itself can move under the pointer
    // during the drag and local positions would shift with it.
    press_ = mapToParent(event->position());
    // Starts the drag with a distance of zero, so a plain click also reaches placeEffect().
    drag(press_);
}

void EffectTarget::mouseMoveEvent(QMouseEvent* event)
{
    if (anchor_ && (event->buttons() & Qt::LeftButton))
        drag(mapToParent(event->position()));
}

void EffectTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !anchor_)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the signal, so a listener that asks dragging() already gets false.
    anchor_.reset();
    setCursor(Qt::OpenHandCursor);
    Q_EMIT draggingChanged();
}

// Computes each position from the anchor and the full distance since the press, so rounding or
// limits in one move do not carry into the next. A press at (100, 80) with the pointer now at
// (130, 80) gives (30, 0), however many moves came between. The signal goes out once per drag,
// after the first placement.
void EffectTarget::drag(QPointF at)
{
    const bool started = !anchor_;
    if (started) {
        anchor_ = QPointF(effect_.x, effect_.y);
        setCursor(Qt::ClosedHandCursor);
    }
    const QPointF point = CanvasGeometry::dragged(*anchor_, at - press_, canvas_);
    if (model_)
        model_->placeEffect(effect_, step_, point);
    if (started)
        Q_EMIT draggingChanged();
}

} // namespace kestrava
