#include "shell/QuitPrompt.h"

namespace kestrava {

std::optional<QuitPrompt> QuitPrompt::decide(const Facts& facts)
{
    if (facts.isolated || !facts.hasModel || !facts.didStartEditing || !(facts.hasChanges || facts.scriptLocked))
        return std::nullopt;
    if (facts.scriptLocked) {
        QuitPrompt prompt{QStringLiteral("Work is still in progress"),
            QStringLiteral("Wait for it to finish or stop it in the editor before closing Kestrava."),
            {{QStringLiteral("Back to editor"), Choice::backToEditor, false, true}}};
        if (!facts.fileBusy)
            prompt.buttons.push_back({QStringLiteral("Quit and Discard"), Choice::quitAndDiscard, true});
        return prompt;
    }
    return QuitPrompt{QString::fromUtf8("Save changes to “") + facts.title + QString::fromUtf8("”?"),
        QStringLiteral("Save the editable project to keep your scenes, recording and voice clips."),
        {{QString::fromUtf8("Save…"), Choice::save}, {QString::fromUtf8("Don’t Save"), Choice::dontSave, true},
            {QStringLiteral("Cancel"), Choice::cancel, false, true}}};
}

QuitPrompt::Answer QuitPrompt::answer(Choice choice)
{
    switch (choice) {
    case Choice::quitAndDiscard:
    case Choice::dontSave:
        return Answer::now;
    case Choice::save:
        return Answer::later;
    case Choice::backToEditor:
    case Choice::cancel:
        break;
    }
    return Answer::cancel;
}

} // namespace kestrava
