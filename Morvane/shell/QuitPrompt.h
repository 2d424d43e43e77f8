#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// What quitting asks: nothing, or one alert about work in progress or unsaved changes.
struct QuitPrompt {
    // What the program knows when it is asked to quit.
    struct Facts {
        // A scripted snapshot run or a test run.
        bool isolated = false;
        bool hasModel = true;
        bool didStartEditing = false;
        bool hasChanges = false;
        bool scriptLocked = false;
        // A file is being opened or saved.
        bool fileBusy = false;
        QString title;
    };

    enum class Choice { backToEditor, quitAndDiscard, save, dontSave, cancel };
    // Quit now, stay, or quit once the save has finished.
    enum class Answer { now, cancel, later };

    struct Button {
        QString title;
        Choice choice;
        bool destructive = false;
        // Escape chooses it.
        bool escape = false;
    };

    QString message;
    QString informative;
    std::vector<Button> buttons;

    // None: quit at once without asking.
    static std::optional<QuitPrompt> decide(const Facts& facts);
    static Answer answer(Choice choice);
};

} // namespace kestrava
