#pragma once

#include <QWidget>

namespace kestrava {

// The trough behind a row of segment buttons, with the chosen one raised on a card.
class SegmentTrough : public QWidget {
public:
    SegmentTrough(double radius, double cardRadius, QWidget* parent = nullptr);

    // The child button drawn as chosen; none draws no card.
    void setSelected(QWidget* selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
    double cardRadius_;
    QWidget* selected_ = nullptr;
};

} // namespace kestrava
