#pragma once

#include "model/BackdropPreset.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QVariantAnimation>

#include <functional>

namespace kestrava {

// One clickable backdrop tile: a miniature of the real backdrop in a rounded rectangle, a check mark while it is
// the current choice, and a border that shows the choice (accent) or the pointer (white). The width follows the
// container; `action` runs once per click and the owner decides what is selected.
class BackdropSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double radius = 6;

    // The preset's name, its accessible name and tooltip.
    static QString name(BackdropPreset preset);

    BackdropSwatch(
        BackdropPreset preset, bool selected, double height, std::function<void()> action, QWidget* parent = nullptr);

    BackdropPreset preset() const { return preset_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool hovered() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {10, height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    BackdropPreset preset_;
    bool selected_ = false;
    bool hovered_ = false;
    std::function<void()> action_;
    // The miniature at the last painted size and pixel ratio.
    QPixmap picture_;
    QVariantAnimation hover_;
    QVariantAnimation choice_;
};

} // namespace kestrava
