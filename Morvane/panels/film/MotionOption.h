#pragma once

#include "model/FilmTemplate.h"

#include <QAbstractButton>
#include <QImage>

namespace kestrava {

class FilmThumb;
class KitLabel;

// One template of the motion panel's list: its preview plate, its name with a checkmark while selected and, unless
// compact, its description. The whole rounded rectangle is the button.
class MotionOption : public QAbstractButton {
    Q_OBJECT
public:
    explicit MotionOption(FilmTemplate film, QWidget* parent = nullptr);

    FilmTemplate film() const { return film_; }
    bool selected() const { return selected_; }
    bool compact() const { return compact_; }
    bool highlighted() const { return highlighted_; }

    void setSelected(bool selected);
    void setCompact(bool compact);
    // The pointer's row look, set by the list.
    void setHighlighted(bool highlighted);
    void setPicture(const QImage& picture);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer came onto the row (true) or left it (false).
    void hoverChanged(bool inside);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    FilmTemplate film_;
    bool selected_ = false;
    bool compact_ = false;
    bool highlighted_ = false;
    FilmThumb* plate_ = nullptr;
    KitLabel* name_ = nullptr;
    QWidget* check_ = nullptr;
    KitLabel* detail_ = nullptr;
};

} // namespace kestrava
