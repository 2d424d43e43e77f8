#pragma once

#include "shell/kit/Binding.h"

#include <QFont>
#include <QWidget>

namespace kestrava {

class KitLabel;
class Switch;

// A titled switch filling the width: the title on the leading side, a small switch on the trailing one. A flip
// writes the binding; the switch then shows the binding's value, so a refused write flips back.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString& title, Binding<bool> value, double pixels = 12.5, QFont::Weight weight = QFont::Normal,
        QWidget* parent = nullptr);

    void refresh();

    Switch& toggle() const { return *switch_; }
    KitLabel& title() const { return *title_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Binding<bool> value_;
    KitLabel* title_ = nullptr;
    Switch* switch_ = nullptr;
};

} // namespace kestrava
