#pragma once

namespace kestrava {

class VudovaModel;

// Which columns the editor window's work row shows, from the model's panel flags.
struct WorkRow {
    enum class Left { none, reviewSidebar, scriptPane };
    // The one side panel beside the tool rail, by priority.
    enum class Panel { none, motion, music, effects, style, scene };

    struct Flags {
        bool focusMode = false;
        bool showsReview = false;
        bool hasReview = false;
        bool showMotion = false;
        bool showMusic = false;
        bool showEffects = false;
        bool inspectorOpen = false;
        bool showSceneInspector = false;
    };

    Left left = Left::none;
    Panel panel = Panel::none;
    bool rail = false;
    // Points between the last column and the window's trailing edge.
    int trailingPadding = 10;

    static WorkRow of(const Flags& flags);
    static Flags flags(const VudovaModel& model);
    // Fixed widths in points; 0 for none.
    static int width(Left left);
    static int width(Panel panel);

    bool operator==(const WorkRow&) const = default;
};

} // namespace kestrava
