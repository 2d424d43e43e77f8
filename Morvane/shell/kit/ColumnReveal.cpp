#include "shell/kit/ColumnReveal.h"

#include "shell/kit/Motion.h"
#include "shell/kit/PendingPicture.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace kestrava {

namespace {

// Covers the column in the window's colour, more thinly as it opens: a fade that needs no second painter, so
// pictures of the window taken meanwhile draw it too. It stands over the column while it moves, so that a picture
// of the window waits for the column to arrive.
class Veil final : public QWidget, public PendingPicture {
public:
    explicit Veil(QWidget& column)
        : QWidget(&column)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void cover(double opacity, bool moving)
    {
        opacity_ = opacity;
        setGeometry(parentWidget()->rect());
        setVisible(moving);
        raise();
        update();
    }

    bool picturePending() const override { return isVisible(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (opacity_ <= 0)
            return;
        QPainter p(this);
        QColor colour = Theme::shell();
        colour.setAlphaF(float(opacity_));
        p.fillRect(rect(), colour);
    }

private:
    double opacity_ = 0;
};

} // namespace

ColumnReveal::ColumnReveal(QWidget& column, int width)
    : QObject(&column)
    , column_(column)
    , width_(width)
    , veil_(new Veil(column))
{
    animation_.setStartValue(0.0);
    animation_.setEndValue(0.0);
    column_.setFixedWidth(width_);
    connect(&animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { apply(value.toDouble()); });
    connect(&animation_, &QVariantAnimation::finished, this, [this] { apply(shown_ ? 1.0 : 0.0); });
}

void ColumnReveal::setShown(bool shown, bool animated)
{
    if (shown == shown_ && animation_.state() != QAbstractAnimation::Running && column_.isVisible() == shown)
        return;
    shown_ = shown;
    Motion::animate(animation_, shown ? 1.0 : 0.0, Theme::panelMove, animated && column_.window()->isVisible());
    apply(animation_.currentValue().toDouble());
}

void ColumnReveal::apply(double openness)
{
    const bool moving = animation_.state() == QAbstractAnimation::Running;
    column_.setVisible(shown_ || moving);
    column_.setFixedWidth(moving ? int(std::lround(width_ * openness)) : width_);
    if (QLayout* layout = column_.layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* content = layout->itemAt(i)->widget())
                content->setMinimumWidth(moving ? width_ : 0);
    static_cast<Veil*>(veil_)->cover(moving ? 1 - openness : 0, moving);
}

} // namespace kestrava
