#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace kestrava {

// What a screen reader finds in a control the kit paints itself: its role, its value as text, a number range it
// can read and set (a slider's value interface) and named actions. The widget keeps its own name and focus.
struct AccessibleControl {
    struct Range {
        double minimum = 0;
        double maximum = 0;
        double step = 0;
        std::function<double()> current;
        std::function<void(double)> set;
    };

    QAccessible::Role role = QAccessible::Client;
    std::function<QString()> value;
    std::optional<Range> range;
    std::vector<std::pair<QString, std::function<void()>>> actions;

    // Gives `widget` this description; call it before the widget is named or shown (its interface is made once).
    static void install(QWidget& widget, AccessibleControl control);
};

} // namespace kestrava
