#pragma once

#include <QObject>
#include <QVariantAnimation>

class QWidget;

namespace kestrava {

// Shows and hides one fixed-width column of a row: it opens from no width to its own while its content fades in
// from the window's colour, and closes the same way back, along the theme's panel motion; at once while motion is
// reduced. The content keeps its full width meanwhile, so the row clips it rather than squeezing it.
class ColumnReveal : public QObject {
    Q_OBJECT
public:
    ColumnReveal(QWidget& column, int width);

    // `animated` false shows or hides at once, for a change the user did not make.
    void setShown(bool shown, bool animated);
    bool shown() const { return shown_; }
    // How open the column stands, 0 … 1.
    double openness() const { return animation_.currentValue().toDouble(); }

private:
    void apply(double openness);

    QWidget& column_;
    int width_;
    QWidget* veil_;
    bool shown_ = false;
    QVariantAnimation animation_;
};

} // namespace kestrava
