#pragma once

#include <QString>

namespace kestrava {

class VudovaModel;

// What the script pane shows, from the model's state.
struct PaneState {
    enum class Middle { scenes, pageReading, empty };
    enum class Foot { composer, creationDetails };

    struct Input {
        int scenes = 0;
        bool progress = false;
        bool running = false;
        bool locked = false;
        bool hasPrompt = false;
        bool samplePage = false;
        bool capture = false;
    };

    QString title;
    // The scene count beside the title, when shown.
    bool showsCount = false;
    bool showsDescription = false;
    QString addSymbol;
    QString addHelp;
    bool canAdd = false;
    Middle middle = Middle::empty;
    Foot foot = Foot::composer;

    static PaneState of(const Input& input);
    static Input input(const VudovaModel& model);

    bool operator==(const PaneState&) const = default;
};

} // namespace kestrava
