#pragma once

#include "model/StepEffect.h"
#include "panels/style/TargetAccess.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kestrava {

class VudovaModel;

// The handle of one effect on the canvas: a rounded frame around the effect, shown while it is the selected one or
// under the pointer, that moves the effect when dragged (a click selects it). Four accessibility actions move it by
// one percent. Its geometry is the handle's; the owner places it.
class EffectTarget : public QWidget, public TargetAccess {
    Q_OBJECT
public:
    EffectTarget(VudovaModel& model, QUuid step, QWidget* parent = nullptr);

    // The effect as the project holds it now, the canvas size and whether it is the selected one.
    void present(const StepEffect& effect, QSizeF canvas, bool selected);
    const StepEffect& effect() const { return effect_; }
    bool selected() const { return selected_; }
    bool hovered() const { return hovered_; }
    bool dragging() const { return anchor_.has_value(); }

    // Moves the effect by whole percent steps.
    void nudge(double dx, double dy);

    QStringList actions() const override;
    void act(const QString& action) override;
    QString where() const override;

Q_SIGNALS:
    // The drag started or ended: the owner shows or hides the centre guides.
    void draggingChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drag(QPointF at);

    QPointer<VudovaModel> model_;
    QUuid step_;
    StepEffect effect_;
    QSizeF canvas_;
    bool selected_ = false;
    bool hovered_ = false;
    std::optional<QPointF> anchor_;
    QPointF press_;
};

} // namespace kestrava
