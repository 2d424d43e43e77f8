#include "shell/kit/BackdropSwatch.h"

#include "render/Backdrop.h"
#include "shell/Theme.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Selectable.h"
#include "shell/kit/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrava {

QString BackdropSwatch::name(BackdropPreset preset)
{
    switch (preset) {
    case BackdropPreset::cobalt:
        return QStringLiteral("Cobalt");
    case BackdropPreset::alloy:
        return QStringLiteral("Alloy");
    case BackdropPreset::copper:
        return QStringLiteral("Copper");
    case BackdropPreset::tide:
        return QStringLiteral("Tide");
    case BackdropPreset::dusk:
        return QStringLiteral("Dusk");
    case BackdropPreset::softMesh:
        return QStringLiteral("Soft Mesh");
    case BackdropPreset::obsidianDark:
        return QStringLiteral("Obsidian Dark");
    case BackdropPreset::warmGraphite:
        return QStringLiteral("Warm Graphite");
    case BackdropPreset::minimalLight:
        return QStringLiteral("Minimal Light");
    }
    return {};
}

BackdropSwatch::BackdropSwatch(
    BackdropPreset preset, bool selected, double height, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , preset_(preset)
    , selected_(selected)
    , action_(std::move(action))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(std::max(1, int(std::lround(height))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    markSelectable(*this, selected);
    setAccessibleName(name(preset));
    setToolTip(name(preset));
    hover_.setStartValue(0.0);
    hover_.setEndValue(0.0);
    choice_.setStartValue(selected ? 1.0 : 0.0);
    choice_.setEndValue(selected ? 1.0 : 0.0);
    for (QVariantAnimation* animation : {&hover_, &choice_})
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
}

void BackdropSwatch::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    markSelectable(*this, selected);
    Motion::animate(choice_, selected ? 1 : 0, Theme::quick, isVisible());
    update();
}

QSize BackdropSwatch::sizeHint() const
{
    return {height() * 16 / 9, height()};
}

void BackdropSwatch::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    Motion::animate(hover_, 1, Theme::quick, isVisible());
}

void BackdropSwatch::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    Motion::animate(hover_, 0, Theme::quick, isVisible());
}

void BackdropSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = rect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Backdrop::draw(preset_, painter, tile);
        painter.end();
        picture_ = QPixmap::fromImage(std::move(image));
    }
    QPainterPath shape;
    shape.addRoundedRect(tile, radius, radius);
    p.save();
    p.setClipPath(shape);
    p.drawPixmap(QPointF(), picture_);
    p.restore();

    if (selected_) {
        constexpr double side = 16;
        QRectF disc(0, 0, side, side);
        disc.moveCenter(tile.center());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(disc);
        Symbols::paint(p, disc.adjusted(4, 4, -4, -4), u"checkmark", Qt::black);
    }

    // Choice over hover over the resting hairline.
    const double chosen = choice_.currentValue().toDouble();
    const QColor resting = mix(Theme::hairline(), withOpacity(Qt::white, 0.5), hover_.currentValue().toDouble());
    const QColor border = mix(resting, Theme::accent(), chosen);
    const double width = 1 + chosen;
    const QRectF inside = tile.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(QPen(border, width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inside, radius - width / 2, radius - width / 2);
}

} // namespace kestrava
