#pragma once

#include <QSlider>

#include <functional>

namespace kestrava {

// A horizontal slider over a range of numbers, painted by the kit: a trough, the part up to the knob in the
// accent colour and a round knob. It reports only what the user does (`edited`); `sync` takes the model's range
// and value without reporting anything, so a range that shrinks under the value writes nothing back.
class Slider : public QSlider {
    Q_OBJECT
public:
    // `step` is the smallest change the slider makes.
    Slider(double minimum, double maximum, double step, QWidget* parent = nullptr);

    void sync(double value, double minimum, double maximum);
    void sync(double value) { sync(value, minimum_, maximum_); }
    double number() const;
    // Screen readers read the value as `text` writes it and may set it as the user would; call before naming the slider.
    void setValueText(std::function<QString(double)> text);

    QSize sizeHint() const override { return {120, 20}; }

Q_SIGNALS:
    void edited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position(double value) const;

    double minimum_;
    double maximum_;
    double step_;
};

} // namespace kestrava
