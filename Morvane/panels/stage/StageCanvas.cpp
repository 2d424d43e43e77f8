/*
 * Layers the stage: a painted underlay, one content widget in the content area, an overlay above
 * it and an optional editing layer on top. rebuild() remakes the scenes, geometry and choice of
 * content when the model, the size or the preview flag changes. Playhead moves take a lighter path
 * through moved() and follow(), which only update the camera and the overlay, at most about once
 * per display frame.
 */
#include "panels/stage/StageCanvas.h"

#include "editor/VudovaModel.h"
#include "panels/stage/LiveContent.h"
#include "panels/stage/PlayerView.h"
#include "panels/stage/StageFit.h"
#include "render/VudovaScene.h"
#include "shell/Theme.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"

#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

namespace {

// A display frame at 60 Hz.
constexpr int frameInterval = 16;

// A rectangle whose top corners have radius `top` and bottom corners `bottom`.
QPainterPath roundedArea(const QRectF& r, double top, double bottom)
{
    // Limits each radius to half the shorter side, so that the corner arcs cannot overlap in a
    // small area.
    top = std::clamp(top, 0.0, std::min(r.width(), r.height()) / 2);
    bottom = std::clamp(bottom, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    // The outline runs clockwise from the top left; each arc turns by -90 degrees, which is
    // clockwise in Qt.
    path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottom);
    path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(r.left() + bottom, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(r.left(), r.top() + top);
    path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath canvasPath(QSizeF size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(), size), StageCanvas::cornerRadius, StageCanvas::cornerRadius);
    return path;
}

} // namespace

// Above the content: the underlay again outside the content area's rounded corners, the compositor's overlay at the
// playhead, and the canvas's border. The pointer passes through to the page below.
class StageCanvas::Overlay : public QWidget {
public:
    explicit Overlay(StageCanvas& canvas)
        : QWidget(&canvas)
        , canvas_(canvas)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With film content the overlay adds nothing but the border.
        if (canvas_.content_ != Content::film)
            paintFrame(p);
        // paintFrame() leaves its canvas clip set, which would cut into the border.
        p.setClipping(false);
        p.setPen(QPen(Theme::hairline(), 1));
        p.setBrush(Qt::NoBrush);
        // The half-point inset centres the one-point line inside the edge; the radius shrinks by
        // the same amount to stay parallel to it.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    }

private:
    // The underlay outside the content area's corners and the compositor's overlay at the playhead.
    void paintFrame(QPainter& p)
    {
        p.setClipPath(canvasPath(size()));
        QPainterPath corners;
        corners.addRect(QRectF(canvas_.contentArea_));
        // What remains is the area between the rectangle and its rounded outline. Content widgets
        // are rectangular, so the underlay is painted over their corners to make them look round.
        corners = corners.subtracted(canvas_.contentPath_);
        p.save();
        p.setClipPath(corners, Qt::IntersectClip);
        p.drawPixmap(0, 0, canvas_.underlay_);
        // Lifts the corner clip, so the compositor's overlay can draw anywhere within the canvas.
        p.restore();
        if (canvas_.stage_ && canvas_.model_)
            canvas_.stage_->drawOverlay(canvas_.model_->playhead(), p);
    }

    StageCanvas& canvas_;
};

// A movie that is not ready yet: the raised fill with a spinner.
class StageCanvas::Waiting : public QWidget {
public:
    explicit Waiting(QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new Spinner(16), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::raised()); }
};

StageCanvas::StageCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("stageCanvas"));
    live_ = new LiveContent(model, hub, this);
    movie_ = new PlayerView(this);
    waiting_ = new Waiting(this);
    // Created last, and so above the three content widgets.
    overlay_ = new Overlay(*this);

    using P = EditorProperty;
    using D = EditorDerived;
    hub.watch(this,
        {{P::script, P::settings, P::recording, P::regions, P::mode, P::liveEvents, P::isPlaying, P::runState, P::music,
             P::player, P::framingRegionID, P::graphite, P::didStartEditing},
            {D::editingFrame}},
        [this] { rebuild(); });
    // The playhead is watched apart from the properties above, so playback does not rebuild the
    // scenes on each move.
    hub.watchPlayhead(this, [this](double playhead) { moved(playhead); });
}

StageCanvas::~StageCanvas() = default;

void StageCanvas::setEditing(QWidget* layer)
{
    // The canvas owns the layer: the previous one is deleted, and null just removes it.
    delete editing_;
    editing_ = layer;
    if (!layer)
        return;
    layer->setParent(this);
    layer->setGeometry(rect());
    layer->raise();
    // A child added to a parent that is already visible stays hidden until shown.
    layer->show();
}

void StageCanvas::setPreviewing(bool previewing)
{
    previewing_ = previewing;
    rebuild();
}

void StageCanvas::setFilm(QWidget* monitor)
{
    delete film_;
    film_ = monitor;
    if (!monitor)
        return;
    monitor->setParent(this);
    // Stays hidden until rebuild() decides whether film is the content.
    monitor->hide();
    rebuild();
}

void StageCanvas::resizeEvent(QResizeEvent*)
{
    rebuild();
}

// Content is chosen in order: waiting before editing starts unless previewing, then live outside
// review, then film, then movie, or waiting when there is no player. Film needs its monitor, a
// film in the local scene, a player and a recording, and gives way while a frame is being edited.
void StageCanvas::rebuild()
{
    if (!model_ || size().isEmpty())
        return;
    const VudovaModel& model = *model_;
    const QSizeF canvas = size();
    const bool review = model.mode() == EditorMode::review;
    const bool framing = model.editingFrame().has_value();
    VudovaSettings settings = model.settings();
    // Changes only the local copy; the model's settings keep their sizing.
    if (framing)
        settings.sizing = FrameSizing::fit;
    // Two scenes are in use. This one, without zoom regions or events, gives the underlay and the
    // content rectangle; the model's stage scene gives the camera and the overlay over time.
    local_ = std::make_shared<const VudovaScene>(model.script(), settings, review ? model.recording() : std::nullopt,
        std::vector<ZoomRegion>{}, canvas, false, std::vector<InteractionEvent>{});
    stage_ = model.stageScene(canvas);

    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels but painted in points, so that it is sharp on dense screens.
    QPixmap underlay((canvas * ratio).toSize());
    underlay.setDevicePixelRatio(ratio);
    underlay.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied to the member.
        QPainter p(&underlay);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(canvasPath(canvas));
        local_->drawUnderlay(p);
    }
    underlay_ = underlay;

    const QRectF area = local_->contentRect();
    // Rounds the edges, not the width, so the area meets the underlay's pixels. QRect's second
    // corner is inclusive, hence the -1: edges 10.4 and 110.6 become pixels 10 to 110, a width of
    // 101.
    contentArea_ = QRect(QPoint(int(std::round(area.left())), int(std::round(area.top()))),
        QPoint(int(std::round(area.right())) - 1, int(std::round(area.bottom())) - 1));
    const double radius = StageFit::cornerRadius(settings.cornerRadius, canvas);
    contentPath_ = roundedArea(
        QRectF(contentArea_), StageFit::topCornerRadius(settings.frame, settings.cornerRadius, canvas), radius);

    // Until the editor has started it does not know which content it shows: the page is left where it is.
    if (!model.didStartEditing() && !previewing_)
        content_ = Content::waiting;
    else if (!review)
        content_ = Content::live;
    else if (film_ && local_->film() && !framing && model.player() && model.recording())
        content_ = Content::film;
    else
        content_ = model.player() ? Content::movie : Content::waiting;
    if (content_ == Content::movie)
        movie_->setPlayer(model.player());
    // Geometry is set before visibility, so a widget appears at its final size.
    for (QWidget* child :
        {static_cast<QWidget*>(live_), static_cast<QWidget*>(movie_), static_cast<QWidget*>(waiting_)})
        child->setGeometry(contentArea_);
    // Hiding the live content also hides its page host, which then releases the web view.
    live_->setVisible(content_ == Content::live);
    movie_->setVisible(content_ == Content::movie);
    waiting_->setVisible(content_ == Content::waiting);
    if (film_) {
        film_->setGeometry(rect());
        film_->setVisible(content_ == Content::film);
    }
    // Gives up the view's share of the player, and its last picture, while other content shows.
    if (content_ != Content::movie)
        movie_->setPlayer(nullptr);
    overlay_->setGeometry(rect());
    // Raised on each rebuild because a film monitor added later would lie above the overlay; the
    // editing layer is raised after it and ends on top.
    overlay_->raise();
    if (editing_) {
        editing_->setGeometry(rect());
        editing_->raise();
    }
    // The new scene's camera and a newly chosen content widget need the current playhead now, even
    // if it does not move.
    follow(model.playhead());
    update();
}

void StageCanvas::moved(double playhead)
{
    // The first move is applied at once and starts the timer; moves during the interval only set a
    // flag. With moves at 0, 5 and 12 ms, the first is followed directly and the other two become
    // one update at about 16 ms.
    if (frame_.isActive()) {
        behind_ = true;
        return;
    }
    follow(playhead);
    frame_.start(frameInterval, Qt::PreciseTimer, this);
}

void StageCanvas::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != frame_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // A tick without a new move stops the timer, so the next move is again applied without delay.
    if (!behind_ || !model_) {
        frame_.stop();
        return;
    }
    behind_ = false;
    // Reads the playhead from the model, so the latest position is used and skipped ones are never
    // drawn.
    follow(model_->playhead());
}

void StageCanvas::follow(double playhead)
{
    if (!stage_)
        return;
    camera_ = stage_->camera().state(playhead);
    // Only the visible content gets the camera; a widget that was hidden catches up through the
    // follow() at the end of rebuild().
    if (content_ == Content::live)
        live_->setCamera(camera_);
    else if (content_ == Content::movie)
        movie_->setCamera(camera_);
    overlay_->update();
}

void StageCanvas::paintEvent(QPaintEvent*)
{
    // The column behind leaves the canvas's inside to it.
    if (underlay_.isNull()) {
        // No underlay exists until rebuild() has run with a model and a size, so the plain canvas
        // colour fills in.
        QPainter(this).fillRect(rect(), Theme::canvas());
        return;
    }
    QPainter(this).drawPixmap(0, 0, underlay_);
}

} // namespace kestrava
