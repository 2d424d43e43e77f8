#pragma once

#include "shell/kit/Binding.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QLabel;

namespace kestrava {

class Slider;

// A labelled slider with a value box. What the user sets is snapped to the step grid, counted from zero, before it
// is written; the slider itself moves on a fine grid so that values between the steps can be shown as they are.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    // `step` × `value` / `step` rounded to the nearest whole number, halves away from zero.
    static double snapped(double value, double step);
    // `format` (printf, one floating-point conversion) applied to `value`.
    static QString formatted(const QByteArray& format, double value);

    SliderRow(const QString& label, Binding<double> value, double minimum, double maximum, double step,
        QByteArray format, QWidget* parent = nullptr);

    // Shows the binding's value; the owner calls it when the value may have changed.
    void refresh();
    // Writes what the user set at `proposed` (already within the range), snapped.
    void propose(double proposed);

    Slider& slider() const { return *slider_; }
    QLabel& valueBox() const { return *box_; }

private:
    class ValueBox;

    Binding<double> value_;
    double step_;
    QByteArray format_;
    Slider* slider_ = nullptr;
    QLabel* box_ = nullptr;
};

} // namespace kestrava
