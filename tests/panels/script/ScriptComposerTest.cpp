#include "panels/script/ScriptComposer.h"

#include "ai/AITesting.h"
#include "editor/ModelFixture.h"
#include "fakes/HostedServiceFake.h"
#include "panels/script/ComposerFeedback.h"
#include "panels/script/PlannerSettings.h"
#include "panels/script/PromptField.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The composer on a real model signed in to the hosted fake, shown off screen and kept current by the hub.
class ScriptComposerTest : public ::testing::Test {
protected:
    ScriptComposerTest()
    {
        fixture.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        model().setPlannerSource(PlannerSource::kestrava);
        model().setPrompt(QString());
        hub.follow(model());
        composer = std::make_unique<ScriptComposer>(model(), hub);
        composer->resize(277, 240);
        composer->show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }
    static QAction* item(KitButton& button, const QString& title)
    {
        for (QAction* action : button.menu()->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
    void choose(KitButton& button, const QString& title)
    {
        QAction* action = item(button, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        action->trigger();
        settle();
    }
    std::size_t plans() const { return hosted.requests("plan").size(); }
    void lock()
    {
        model().setExportState(ExportState::exporting(0.2));
        settle();
        ASSERT_TRUE(model().scriptLocked());
    }

    HostedServiceFake hosted;
    ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<ScriptComposer> composer;
};

} // namespace

TEST_F(ScriptComposerTest, TypingAndReturnSendOneRequestAndShiftReturnBreaksTheLine)
{
    choose(composer->modeMenu(), QStringLiteral("Edit Script"));
    PromptField& prompt = composer->prompt();
    prompt.setFocus();
    QTest::keyClicks(&prompt, QStringLiteral("Tighten"));
    QTest::keyClick(&prompt, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&prompt, QStringLiteral("the captions"));
    settle();
    EXPECT_EQ(model().revisionPrompt(), QStringLiteral("Tighten\nthe captions"));
    EXPECT_EQ(plans(), 0u);
    EXPECT_TRUE(composer->send().isEnabled());

    QTest::keyClick(&prompt, Qt::Key_Return);
    EXPECT_TRUE(model().revisionActive());
    EXPECT_FALSE(prompt.hasFocus());
    ASSERT_TRUE(eventually([&] { return !model().revisionActive(); }));
    ASSERT_EQ(plans(), 1u);
    EXPECT_EQ(hosted.lastBody("plan").at("mode"), "revise");
    EXPECT_EQ(hosted.lastBody("plan").at("scenario"), "Tighten\nthe captions");

    // A project without a recording is planned; Return hands the prompt to the planner and leaves it in the model.
    choose(composer->modeMenu(), QStringLiteral("Plan Recording"));
    prompt.setFocus();
    QTest::keyClicks(&prompt, QStringLiteral("Open pricing"));
    QTest::keyClick(&prompt, Qt::Key_Return);
    EXPECT_NE(model().planState(), PlanState::idle());
    EXPECT_EQ(model().prompt(), QStringLiteral("Open pricing"));
}

TEST_F(ScriptComposerTest, BlankPromptsSendNothingAndTheModesKeepTheirOwnTexts)
{
    PromptField& prompt = composer->prompt();
    prompt.setFocus();
    QTest::keyClicks(&prompt, QStringLiteral("   "));
    QTest::keyClick(&prompt, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&prompt, Qt::Key_Return);
    settle();
    EXPECT_FALSE(composer->send().isEnabled());
    EXPECT_EQ(model().planState(), PlanState::idle());
    EXPECT_EQ(plans(), 0u);

    choose(composer->modeMenu(), QStringLiteral("Edit Script"));
    EXPECT_FALSE(composer->editingPlan());
    EXPECT_EQ(composer->modeMenu().text(), QStringLiteral("Edit with AI"));
    EXPECT_EQ(prompt.toPlainText(), QString());
    EXPECT_TRUE(composer->suggestions().isVisible());
    choose(composer->modeMenu(), QStringLiteral("Plan Recording"));
    EXPECT_EQ(prompt.toPlainText(), QStringLiteral("   \n"));
    EXPECT_FALSE(composer->suggestions().isVisible());
}

TEST_F(ScriptComposerTest, ASuggestionReplacesTheEditPromptFocusesTheFieldAndSendsNothing)
{
    choose(composer->modeMenu(), QStringLiteral("Edit Script"));
    model().setRevisionPrompt(QStringLiteral("typed before"));
    settle();
    choose(composer->suggestions(), QStringLiteral("Shorten the captions"));
    EXPECT_EQ(model().revisionPrompt(),
        QStringLiteral("Shorten all the captions to a few concrete words. Preserve the narration."));
    EXPECT_EQ(composer->prompt().toPlainText(), model().revisionPrompt());
    EXPECT_TRUE(composer->prompt().hasFocus());
    EXPECT_EQ(plans(), 0u);
    EXPECT_EQ(composer->suggestions().menu()->actions().size(), 7);
    EXPECT_TRUE(composer->suggestions().menu()->actions()[2]->isSeparator());

    // Sent as it stands, in the revision mode.
    click(composer->send());
    ASSERT_TRUE(eventually([&] { return !model().revisionActive(); }));
    ASSERT_EQ(plans(), 1u);
    EXPECT_EQ(hosted.lastBody("plan").at("mode"), "revise");
}

TEST_F(ScriptComposerTest, TheLockDisablesTheCardButARevisionCanStillBeStopped)
{
    lock();
    for (QWidget* control : std::initializer_list<QWidget*>{&composer->prompt(), &composer->modeMenu(),
             &composer->chip(), &composer->send(), &composer->suggestions()})
        EXPECT_FALSE(control->isEnabled()) << control->accessibleName().toStdString();
    // A new address while locked keeps the card.
    model().setUrlText(QStringLiteral("https://example.org/other"));
    settle();
    EXPECT_TRUE(composer->card().isVisible());
    model().setExportState(ExportState::idle());
    settle();
    EXPECT_TRUE(composer->addressRow().isVisible());
    EXPECT_FALSE(composer->card().isVisible());
    EXPECT_EQ(composer->create().text(), QStringLiteral("Create video"));

    // A revision holds the document and keeps its stop button.
    model().setUrlText(model().script().url.toString());
    seam(model()).setRevisionActive(true);
    model().setPlanState(PlanState::planning());
    settle();
    EXPECT_TRUE(composer->stop().isVisible());
    EXPECT_TRUE(composer->stop().isEnabled());
    EXPECT_FALSE(composer->send().isVisible());
}

TEST_F(ScriptComposerTest, ChipAndMenuOpenTheSettingsAndARecordingSwitchesToEditMode)
{
    click(composer->chip());
    EXPECT_TRUE(model().showPlannerSettings());
    model().setShowPlannerSettings(false);
    choose(composer->modeMenu(), QString::fromUtf8("AI Settings…"));
    EXPECT_TRUE(model().showPlannerSettings());

    EXPECT_FALSE(item(composer->modeMenu(), QString::fromUtf8("Direct Scenes with AI…"))->isVisible());
    Recording take;
    take.rawURL = QUrl::fromLocalFile(QStringLiteral("/elsewhere/take.mp4"));
    take.duration = 4;
    seam(model()).setRecording(take);
    settle();
    EXPECT_FALSE(composer->editingPlan());
    choose(composer->modeMenu(), QString::fromUtf8("Direct Scenes with AI…"));
    EXPECT_TRUE(model().showMotion());
    EXPECT_FALSE(model().focusMode());
}

TEST_F(ScriptComposerTest, FeedbackDismissesTheFailureFirstThenUndoesTheRevision)
{
    model().setPrompt(QStringLiteral("An undoable edit"));
    model().addStep();
    settle();
    ASSERT_TRUE(model().canUndo());
    model().setRevisionNotice(QStringLiteral("Updated 1 scene"));
    model().setPlanState(PlanState::failed(QStringLiteral("The service is unavailable right now. Try again later.")));
    settle();
    ComposerFeedback& feedback = composer->feedback();
    EXPECT_EQ(feedback.state().kind, FeedbackState::Kind::failure);
    EXPECT_EQ(feedback.message().text(), QStringLiteral("The service is unavailable right now. Try again later."));
    EXPECT_FALSE(feedback.tryAnotherAddress().isVisible());
    click(feedback.dismiss());
    EXPECT_EQ(model().planState(), PlanState::idle());
    EXPECT_EQ(feedback.state().kind, FeedbackState::Kind::revision);
    const std::size_t steps = model().script().steps.size();
    click(feedback.undo());
    EXPECT_EQ(model().script().steps.size(), steps - 1);
    EXPECT_EQ(model().revisionNotice(), std::nullopt);
    EXPECT_FALSE(feedback.isVisible());
}

TEST_F(ScriptComposerTest, TheSettingsFlagShowsThePlannerSettingsAtTheChipUntilEitherCloses)
{
    click(composer->chip());
    ASSERT_NE(composer->plannerSettings(), nullptr);
    EXPECT_TRUE(composer->plannerSettings()->isVisible());
    EXPECT_NE(qobject_cast<PlannerSettings*>(composer->plannerSettings()->content()), nullptr);
    model().setShowPlannerSettings(false);
    settle();
    EXPECT_EQ(composer->plannerSettings(), nullptr);

    // Closing the popover lowers the flag; a lock closes it as well.
    model().setShowPlannerSettings(true);
    settle();
    ASSERT_NE(composer->plannerSettings(), nullptr);
    composer->plannerSettings()->close();
    settle();
    EXPECT_FALSE(model().showPlannerSettings());
}
