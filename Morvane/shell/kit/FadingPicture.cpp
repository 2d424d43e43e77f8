#include "shell/kit/FadingPicture.h"

#include "shell/kit/Motion.h"

#include <QPainter>

namespace kestrava {

FadingPicture::FadingPicture(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_.setStartValue(1.0);
    fade_.setEndValue(1.0);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        hide();
        picture_ = {};
    });
    hide();
}

void FadingPicture::start(QPixmap picture)
{
    if (Motion::reduced())
        return;
    picture_ = std::move(picture);
    setGeometry(parentWidget()->rect());
    show();
    raise();
    Motion::replay(fade_, Theme::panelMove);
}

QPixmap FadingPicture::of(QWidget& view)
{
    const double ratio = view.devicePixelRatioF();
    QPixmap picture(view.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void FadingPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(1 - fade_.currentValue().toDouble());
    painter.drawPixmap(0, 0, picture_);
}

} // namespace kestrava
