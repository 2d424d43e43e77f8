/*
 * Connects a slider and a value box to a binding of a double. A drag reaches propose(), which
 * snaps the position to the step grid and writes it, and refresh() then reads the binding and
 * updates both widgets. Neither widget is the source of the value, so a write that changes nothing
 * leaves the old value showing.
 */
#include "panels/style/SliderRow.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Slider.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace kestrava {

namespace {

// The slider's own grid, this many positions per step.
constexpr double fine = 100;

} // namespace

// The value on a card in a small rounded rectangle.
class SliderRow::ValueBox : public QLabel {
public:
    ValueBox()
    {
        setTextFormat(Qt::PlainText);
        setFont(Fonts::mono(11));
        setAlignment(Qt::AlignCenter);
        setFixedSize(44, 23);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel starts its own on the same widget;
            // the text is then drawn over the rectangle.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::card());
            p.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        QLabel::paintEvent(event);
    }
};

double SliderRow::snapped(double value, double step)
{
    // Written as a negation so that a NaN step is caught along with zero and negative ones;
    // without a grid the value passes through unchanged.
    if (!(step > 0) || !std::isfinite(value))
        return value;
    // std::round takes halves away from zero; + 0.0 turns a negative zero into zero.
    return step * std::round(value / step) + 0.0;
}

QString SliderRow::formatted(const QByteArray& format, double value)
{
    return QString::asprintf(format.constData(), value);
}

SliderRow::SliderRow(const QString& label, Binding<double> value, double minimum, double maximum, double step,
    QByteArray format, QWidget* parent)
    : QWidget(parent)
    , value_(std::move(value))
    , step_(step)
    , format_(std::move(format))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* title = new KitLabel(label, 12, QFont::Normal, Theme::muted);
    title->setFixedWidth(84);
    row->addWidget(title);
    // A step of 4 gives the slider positions 0.04 apart; without a step the range is split into
    // 1000 parts.
    slider_ = new Slider(minimum, maximum, step > 0 ? step / fine : (maximum - minimum) / 1000);
    slider_->setAccessibleName(label);
    slider_->setFixedHeight(16);
    row->addWidget(slider_, 1);
    box_ = new ValueBox;
    row->addWidget(box_);
    connect(slider_, &Slider::edited, this, &SliderRow::propose);
    refresh();
}

void SliderRow::propose(double proposed)
{
    // With a step of 4, a proposed 25.3 is 6.325 steps, rounds to 6 and is written as 24.
    if (value_.set)
        value_.set(snapped(proposed, step_));
    // A refused write shows the model's value again.
    refresh();
}

void SliderRow::refresh()
{
    // A binding without a getter shows as 0.
    const double value = value_.get ? value_.get() : 0;
    slider_->sync(value);
    const QString text = formatted(format_, value);
    if (box_->text() != text)
        box_->setText(text);
}

} // namespace kestrava
