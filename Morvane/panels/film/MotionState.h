#pragma once

#include "model/FilmStyle.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// What the motion panel shows for the model's values: its collection, the header's and the collection row's
// buttons, the template list and the controls of the active style.
struct MotionState {
    // What the panel reads.
    struct Inputs {
        // The stored style, switched on or off.
        std::optional<FilmStyle> stored;
        std::optional<FilmGoal> collection;
        bool recorded = false;
        bool locked = false;
        bool directing = false;
        bool captions = true;
        // The film timeline's result time and opening, while it has one.
        std::optional<double> heroTime;
        std::optional<double> opening;
        // The height of the scrolling area, in points.
        double height = 0;
    };

    // Beside the collection menu: the AI's suggestion, the way back to the active template's collection, or nothing.
    enum class Side { none, aiPick, shortcut };

    FilmGoal goal = FilmGoal::cinematic;
    QString goalName;
    bool compact = false;
    bool columnEnabled = true;
    // "Original" carries the checkmark while no style is active.
    bool original = true;
    bool originalEnabled = false;
    Side side = Side::none;
    // The side button's template and text; the AI pick is muted while it is the active template.
    std::optional<FilmTemplate> sideTemplate;
    QString sideText;
    bool sideMuted = false;
    std::vector<FilmTemplate> options;
    std::optional<FilmTemplate> selected;
    // The controls of the active style; none shows the note in their place.
    std::optional<FilmStyle> active;
    QString percent;
    QString resultLabel;
    bool titlesEnabled = true;
    bool resultRow = false;
    QString heroTime;
    bool noRoom = false;
    bool canUseFrame = false;

    static MotionState of(const Inputs& in);

    // The intensity as a whole percentage, halves away from zero.
    static QString percentOf(double intensity);
};

} // namespace kestrava
