/*
 * Builds the panel for the framed zoom region and turns its buttons and slider into calls on the
 * model. refresh() stores a copy of the region, and the handlers find their target through that
 * copy's id. The slider writes a scale to the model and then reads the region back from it, so it
 * shows what the model accepted. The block watches nothing itself: its owner must call refresh()
 * when the region may have changed.
 */
#include "panels/style/FramingBlock.h"

#include "editor/VudovaModel.h"
#include "panels/style/SliderRow.h"
#include "render/CameraTrack.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

KitButton* accentLink(const QString& title)
{
    auto* button = new KitButton(PlainButtonStyle{Theme::accent}, title);
    button->setFont(Fonts::text(12, QFont::Medium));
    button->setAccessibleName(title);
    return button;
}

} // namespace

FramingBlock::FramingBlock(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new KitLabel(QStringLiteral("Frame zoom"), 13, QFont::DemiBold));
    top->addStretch(1);
    auto* remove = new KitButton(IconButtonStyle{26, false});
    remove->setSymbol(QStringLiteral("trash"));
    remove->setToolTip(QStringLiteral("Remove zoom"));
    remove->setAccessibleName(QStringLiteral("Remove zoom"));
    remove_ = remove;
    top->addWidget(remove);
    auto* done = new KitButton(QuietButtonStyle{27}, QStringLiteral("Done"));
    done->setAccessibleName(QStringLiteral("Done"));
    done_ = done;
    top->addWidget(done);
    column->addLayout(top);

    // SliderRow reads its binding while it is being constructed, so this getter first runs before
    // refresh() has supplied a region. The model pointer is already set by then, and an id that
    // matches nothing falls back to the stored region_.
    zoom_ = new SliderRow(QStringLiteral("Zoom"),
        {[this] {
             if (!model_)
                 return 1.0;
             // The region as the model holds it now, so that a refused or snapped write shows at once.
             const ZoomRegions& regions = model_->regions();
             const auto now = std::find_if(
                 regions.begin(), regions.end(), [&](const ZoomRegion& r) { return r.id == region_.id; });
             const ZoomRegion& region = now != regions.end() ? *now : region_;
             return CameraTrack::zoomScale(region.scale, model_->settings().autoZoomScale, model_->aperture());
         },
            [this](double scale) {
                if (model_)
                    model_->setZoom(region_.id, scale);
            }},
        1.1, 4.0, 0.1, "%.1f\u00D7");
    column->addWidget(zoom_);

    auto* links = new QHBoxLayout;
    center_ = accentLink(QStringLiteral("Center"));
    links->addWidget(center_);
    links->addStretch(1);
    restore_ = accentLink(QStringLiteral("Restore auto zoom"));
    restore_->setToolTip(QStringLiteral("Return the frame to the recorded pointer and use the automatic scale"));
    links->addWidget(restore_);
    column->addLayout(links);

    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->removeZoom(region_.id);
    });
    connect(done_, &QAbstractButton::clicked, this, [this] {
        // Only the framed id is cleared here; InspectorCard watches that property and hides the
        // block when it refreshes.
        if (model_)
            model_->setFramingRegionID(std::nullopt);
    });
    connect(center_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->focusZoom(region_.id, QPointF(0.5, 0.5));
    });
    connect(restore_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->resetFraming(region_.id);
    });
}

void FramingBlock::refresh(const ZoomRegion& region)
{
    // The copy must be stored before the slider refreshes, because the slider's getter looks the
    // region up by region_.id and would otherwise show the previous one.
    region_ = region;
    zoom_->refresh();
    // Restoring is offered only when the region has its own scale or a hand-placed focus; an unset
    // manualFocus counts as false.
    restore_->setEnabled(region.scale || region.manualFocus.value_or(false));
}

void FramingBlock::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::selection());
}

} // namespace kestrava
