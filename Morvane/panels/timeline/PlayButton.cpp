/*
 * Paints a round transport button and shows one of three states: play, pause or preparing. A state
 * change updates the spinner, the tooltip and the accessible name together, then repaints. The
 * spinner is a child widget, so it appears on top of the painted disc.
 */
#include "panels/timeline/PlayButton.h"

#include "shell/Theme.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QPainter>

namespace kestrava {

namespace {

constexpr double symbolPoints = 14;

} // namespace

PlayButton::PlayButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    spinner_ = new Spinner(12, this);
    spinner_->setColour(Theme::panel);
    // Integer division puts the 12-point spinner at 11 within the 35-point side.
    spinner_->move((side - 12) / 2, (side - 12) / 2);
    spinner_->hide();
    // Must come after the spinner is created, since it is used there.
    setState(false, false);
}

void PlayButton::setState(bool playing, bool preparing)
{
    playing_ = playing;
    preparing_ = preparing;
    spinner_->setVisible(preparing);
    // Preparing wins over playing, both in this text and in the painting.
    const QString text = preparing ? QStringLiteral("Cancel audio preparation")
        : playing                  ? QStringLiteral("Pause")
                                   : QStringLiteral("Play");
    setToolTip(text);
    setAccessibleName(text);
    update();
}

bool PlayButton::hitButton(const QPoint& position) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(position) - centre;
    // Limits clicks to the disc: a corner is about 24.7 points from the centre, beyond the radius
    // of 17.5.
    return d.x() * d.x() + d.y() * d.y() <= (side / 2.0) * (side / 2.0);
}

void PlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = Theme::text();
    if (!isEnabled())
        disc = withOpacity(disc, 0.35);
    else if (isDown())
        disc = withOpacity(disc, 0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // Leaves the disc empty for the spinner.
    if (preparing_)
        return;
    const double symbol = Symbols::side(symbolPoints);
    // The play triangle's weight sits left of its box: one point to the right looks centred.
    const double shift = playing_ ? 0 : 1;
    Symbols::paint(painter, QRectF((side - symbol) / 2 + shift, (side - symbol) / 2, symbol, symbol),
        playing_ ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), Theme::panel());
}

} // namespace kestrava
