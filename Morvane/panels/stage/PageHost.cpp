#include "panels/stage/PageHost.h"

#include "platform/web/WebViewPlace.h"

#include <QMatrix4x4>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrava {

// One scale and then one translation, as PageFit gives them.
class PageTransform final : public QQuickTransform {
public:
    using QQuickTransform::QQuickTransform;

    void set(const PageFit& fit)
    {
        if (fit.scale == fit_.scale && fit.shift == fit_.shift)
            return;
        fit_ = fit;
        update();
    }

    void applyTo(QMatrix4x4* matrix) const override
    {
        matrix->translate(float(fit_.shift.x()), float(fit_.shift.y()));
        matrix->scale(float(fit_.scale.width()), float(fit_.scale.height()));
    }

private:
    PageFit fit_;
};

PageHost::PageHost(WebViewPlace& place, QWidget* parent)
    : QQuickWidget(parent)
    , place_(place)
    , clip_(std::make_unique<QQuickItem>())
    , camera_(std::make_unique<QQuickItem>())
{
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setClearColor(Qt::white);
    clip_->setClip(true);
    clip_->setParentItem(quickWindow()->contentItem());
    camera_->setParentItem(clip_.get());
    transform_ = new PageTransform(camera_.get());
    transform_->appendToItem(camera_.get());
    connect(&place_, &WebViewPlace::pageResized, this, &PageHost::reframe);
}

PageHost::~PageHost()
{
    place_.release(*camera_);
}

void PageHost::setPageWidth(double width)
{
    if (width == pageWidth_)
        return;
    pageWidth_ = width;
    reframe();
}

void PageHost::setCamera(const CameraState& camera)
{
    if (camera == cameraState_)
        return;
    cameraState_ = camera;
    reframe();
}

void PageHost::setInteractive(bool interactive)
{
    camera_->setEnabled(interactive);
}

void PageHost::resizeEvent(QResizeEvent* event)
{
    QQuickWidget::resizeEvent(event);
    reframe();
}

void PageHost::showEvent(QShowEvent* event)
{
    QQuickWidget::showEvent(event);
    reframe();
}

void PageHost::hideEvent(QHideEvent* event)
{
    place_.release(*camera_);
    QQuickWidget::hideEvent(event);
}

void PageHost::reframe()
{
    const QSizeF area = size();
    // Until the widget has a size the page keeps the one it has: laid out at width 0 it would lose its scroll.
    if (area.isEmpty())
        return;
    clip_->setSize(area);
    const QSizeF wanted = PageFit::pageSize(pageWidth_, area);
    // A run that holds the page decides its size; the stage fits whatever it is.
    const QSizeF page = place_.isHeld() ? place_.pageSize() : wanted;
    fit_ = PageFit::make(area, page, cameraState_);
    transform_->set(fit_);
    // Only a shown host asks for a size: hosts of several windows would resize the page in turn for ever.
    if (!isVisible())
        return;
    place_.request(wanted, fit_.pixelScale);
    if (place_.host() != camera_.get())
        place_.lend(*camera_);
}

} // namespace kestrava
