/*
 * Draws one caption as a rounded pill and opens its editor in a popover on a click. Placement
 * stores a copy of the step and sets the geometry, then matches mouse handling to the document
 * lock; the hub repeats that last part when settings or the lock change. A left press and a
 * release inside the pill select the step before the editor is built.
 */
#include "panels/timeline/CaptionPill.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/StepBlock.h"
#include "panels/timeline/TimelineGeometry.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double padding = 8;

} // namespace

CaptionPill::CaptionPill(VudovaModel& model, RefreshHub& hub, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
    , hub_(hub)
{
    setToolTip(QStringLiteral("Edit caption"));
    setCursor(Qt::PointingHandCursor);
    using P = EditorProperty;
    hub.watch(this, {{P::settings}, {EditorDerived::scriptLocked}}, [this] { refresh(); });
}

void CaptionPill::place(const DemoStep& step, double start, double scale)
{
    step_ = step;
    const TrackBand band = TimelineGeometry::band(TrackRow::captions);
    setGeometry(TimelineGeometry::points(TimelineGeometry::inset + start * scale), int(band.y),
        TimelineGeometry::points(BlockLook::width(scale, step.duration)), int(band.height));
    if (const QString name = text(); name != accessibleName())
        setAccessibleName(name);
    refresh();
}

void CaptionPill::refresh()
{
    if (!model_)
        return;
    // With this attribute set, Qt hands mouse events to whatever lies beneath, so a locked pill
    // starts no press.
    setAttribute(Qt::WA_TransparentForMouseEvents, model_->scriptLocked());
    update();
}

void CaptionPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    if (model_ && !model_->settings().captionsEnabled)
        painter.setOpacity(0.35);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), 5, 5);
    painter.fillPath(shape, withOpacity(Theme::captions(), 0.13));
    const QFont font = Fonts::text(11.5, QFont::Medium);
    // A pill narrower than 16 points gives a negative width here, which is why the elision below
    // clamps it to 0.
    const QRectF room = QRectF(rect()).adjusted(padding, 0, -padding, 0);
    painter.setFont(font);
    painter.setPen(Theme::captions());
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text(), Qt::ElideRight, std::max(room.width(), 0.0)));
}

void CaptionPill::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
}

void CaptionPill::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Dragging off the pill before letting go cancels the click; the flag is cleared in either
    // case.
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        edit();
}

void CaptionPill::edit()
{
    // Checked again here because the lock can begin between press and release.
    if (!model_ || model_->scriptLocked())
        return;
    model_->selectStep(step_.id);
    if (!editor_)
        return;
    delete popover_;
    auto* popover = new Popover(window());
    popover_ = popover;
    // The popover belongs to the window and can outlive the pill, so the callbacks capture guarded
    // pointers to popover and model, not the pill itself.
    QPointer<Popover> guard(popover);
    popover->setContent(editor_(*model_, hub_, step_.id, [guard] {
        if (guard)
            guard->close();
    }));
    const QPointer<VudovaModel> model = model_;
    popover->closeWhen(hub_, {{}, {EditorDerived::scriptLocked}}, [model] { return model && model->scriptLocked(); });
    // Deferred deletion lets the popover finish the hide that called this hook.
    popover->setHideHook([guard] {
        if (guard)
            guard->deleteLater();
    });
    popover->open(*this, Popover::Edge::above);
}

} // namespace kestrava
