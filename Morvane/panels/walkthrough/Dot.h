#pragma once

#include "shell/Theme.h"

#include <QWidget>

namespace kestrava {

// A filled circle of a theme colour, the recording light of the walkthrough controls.
class Dot : public QWidget {
    Q_OBJECT
public:
    Dot(int side, QColor colour, QWidget* parent = nullptr);
    Dot(int side, ThemeColour colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fixed_;
    ThemeColour themed_;
};

} // namespace kestrava
