#include "shell/QuitPrompt.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Choice = QuitPrompt::Choice;
using Answer = QuitPrompt::Answer;

QuitPrompt::Facts editing(bool changes, bool locked, bool fileBusy = false)
{
    QuitPrompt::Facts facts;
    facts.didStartEditing = true;
    facts.hasChanges = changes;
    facts.scriptLocked = locked;
    facts.fileBusy = fileBusy;
    facts.title = QStringLiteral("Launch");
    return facts;
}

std::vector<Choice> choices(const QuitPrompt& prompt)
{
    std::vector<Choice> out;
    for (const QuitPrompt::Button& button : prompt.buttons)
        out.push_back(button.choice);
    return out;
}

} // namespace

TEST(QuitPrompt, AsksOnlyWhenEditingLeftChangesOrWorkBehind)
{
    QuitPrompt::Facts isolated = editing(true, true);
    isolated.isolated = true;
    QuitPrompt::Facts noModel = editing(true, false);
    noModel.hasModel = false;
    QuitPrompt::Facts notStarted = editing(true, true);
    notStarted.didStartEditing = false;
    struct Case {
        const char* name;
        QuitPrompt::Facts facts;
        std::optional<std::vector<Choice>> buttons;
    };
    const Case cases[] = {
        {"an isolated session quits at once", isolated, std::nullopt},
        {"no model", noModel, std::nullopt},
        {"the editor was never shown", notStarted, std::nullopt},
        {"nothing to lose", editing(false, false), std::nullopt},
        {"unsaved changes", editing(true, false), std::vector{Choice::save, Choice::dontSave, Choice::cancel}},
        {"work in progress", editing(false, true), std::vector{Choice::backToEditor, Choice::quitAndDiscard}},
        {"busy wins over changes", editing(true, true), std::vector{Choice::backToEditor, Choice::quitAndDiscard}},
        {"a file operation offers only the way back", editing(true, true, true), std::vector{Choice::backToEditor}},
    };
    for (const Case& c : cases) {
        const std::optional<QuitPrompt> prompt = QuitPrompt::decide(c.facts);
        ASSERT_EQ(prompt.has_value(), c.buttons.has_value()) << c.name;
        if (prompt) {
            EXPECT_EQ(choices(*prompt), *c.buttons) << c.name;
        }
    }
}

TEST(QuitPrompt, SaysWhatItAsksAndWhatEachAnswerDoes)
{
    const QuitPrompt changes = *QuitPrompt::decide(editing(true, false));
    EXPECT_EQ(changes.message, QString::fromUtf8("Save changes to “Launch”?"));
    EXPECT_EQ(changes.informative,
        QStringLiteral("Save the editable project to keep your scenes, recording and voice clips."));
    EXPECT_EQ(changes.buttons[0].title, QString::fromUtf8("Save…"));
    EXPECT_EQ(changes.buttons[1].title, QString::fromUtf8("Don’t Save"));
    EXPECT_TRUE(changes.buttons[1].destructive);
    EXPECT_TRUE(changes.buttons[2].escape);

    const QuitPrompt busy = *QuitPrompt::decide(editing(false, true));
    EXPECT_EQ(busy.message, QStringLiteral("Work is still in progress"));
    EXPECT_EQ(
        busy.informative, QStringLiteral("Wait for it to finish or stop it in the editor before closing Kestrava."));
    EXPECT_EQ(busy.buttons[0].title, QStringLiteral("Back to editor"));
    EXPECT_EQ(busy.buttons[1].title, QStringLiteral("Quit and Discard"));
    EXPECT_TRUE(busy.buttons[1].destructive);

    EXPECT_EQ(QuitPrompt::answer(Choice::quitAndDiscard), Answer::now);
    EXPECT_EQ(QuitPrompt::answer(Choice::dontSave), Answer::now);
    EXPECT_EQ(QuitPrompt::answer(Choice::save), Answer::later);
    EXPECT_EQ(QuitPrompt::answer(Choice::backToEditor), Answer::cancel);
    EXPECT_EQ(QuitPrompt::answer(Choice::cancel), Answer::cancel);
}
