#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace kestrava {

// An on/off switch painted by the kit: a capsule in the accent colour while on, the trough while off, with a knob
// that slides. Checkable; `toggled` reports the user's flips and `sync` takes the model's value silently.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    void sync(bool on);

    QSize sizeHint() const override { return {26, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    QVariantAnimation knob_;
};

} // namespace kestrava
