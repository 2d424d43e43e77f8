#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace kestrava {

// The texts and marks of a scene row, the same in every language.
struct SceneLine {
    // The one-based position, two digits at least: "01", "09", "123".
    static QString number(int number);
    // Seconds with one decimal and the letter s: "2.5s".
    static QString duration(double seconds);
    // The scene a dropped text names: a scene id in its text form, else none.
    static std::optional<QUuid> droppedScene(const QString& text);
    // The index a scene dropped on the row at one-based `number` moves to.
    static int dropIndex(int number) { return number - 1; }
};

} // namespace kestrava
