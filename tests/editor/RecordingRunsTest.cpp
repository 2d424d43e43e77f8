#include "base/AppInfo.h"
#include "editor/VudovaModel.h"
#include "model/Scratch.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaInfo.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

QStringList scratchFiles()
{
    return QDir(Scratch::directory()).entryList(QDir::Files);
}

// A short script on the built-in sample page.
DemoScript sampleScript()
{
    DemoScript script;
    script.url = AppInfo::sampleURL();
    script.steps = {test::stepOf(StepAction::Navigate{}, 1.0),
        test::stepOf(StepAction::Click{QStringLiteral("New Project")}, 1.2)};
    return script;
}

class RecordingRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.prepareFirstProject(sampleScript(), {});
        ASSERT_TRUE(test::eventually([&] { return !model.scriptLocked(); }));
    }

    bool runEnds()
    {
        return test::eventually([&] { return model.runState().kind != RunState::Kind::running && !model.renderingCut(); },
            120'000);
    }

    VudovaModel model{SpeechClient{}, MusicClient{}};
};

} // namespace

TEST_F(RecordingRuns, AnAutomaticRunOnTheSamplePageEndsInReviewWithAFirstCut)
{
    model.loadProjectWebsite();
    ASSERT_TRUE(test::eventually([&] { return model.loadState().kind == PageLoadState::Kind::loaded; }, 60'000));
    const DemoScript before = model.script();
    seam(model).setBeforeCapture(model.captureRevision());
    model.beginRecording(true);
    EXPECT_EQ(model.runState().kind, RunState::Kind::running);
    ASSERT_TRUE(runEnds());

    ASSERT_TRUE(model.recording());
    EXPECT_NEAR(model.recording()->duration, before.totalDuration(), 0.05);
    EXPECT_EQ(model.mode(), EditorMode::review);
    EXPECT_FALSE(model.beforeCapture());
    for (const DemoStep& step : before.steps)
        EXPECT_EQ(model.stepStatus().at(step.id).kind, StepStatus::Kind::done);

    ASSERT_TRUE(model.firstCutURL());
    const QString cut = model.firstCutURL()->toLocalFile();
    EXPECT_TRUE(QFileInfo(cut).fileName().startsWith(u"first-cut-"));
    const MediaInfo info = probeMedia(cut);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(1920, 1080));
    EXPECT_NEAR(info.video->frameRate, 30, 0.01);
    EXPECT_NEAR(info.video->duration, before.totalDuration(), 0.1);
    SequentialFrameReader frames(MediaFile{cut});
    int decoded = 0;
    while (frames.next())
        ++decoded;
    EXPECT_EQ(decoded, int(std::lround(before.totalDuration() * 30)));

    ASSERT_EQ(model.history().undoName(), QStringLiteral("Create Video"));
    model.performHistory(false);
    EXPECT_FALSE(model.recording());
    EXPECT_EQ(model.script(), before);
    EXPECT_EQ(model.mode(), EditorMode::live);
}

TEST_F(RecordingRuns, APageThatFailsToLoadFailsItsStepAndTheTakeStays)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    script.steps = {test::stepOf(StepAction::Navigate{}, 1.0), test::stepOf(StepAction::Wait{0.5}, 0.5)};
    model.prepareFirstProject(script, {});
    model.beginRecording(false);
    ASSERT_TRUE(runEnds());

    EXPECT_EQ(model.runState(), RunState::idle());
    const StepStatus navigate = model.stepStatus().at(script.steps[0].id);
    EXPECT_EQ(navigate.kind, StepStatus::Kind::failed);
    EXPECT_FALSE(navigate.message.isEmpty());
    EXPECT_EQ(model.stepStatus().at(script.steps[1].id).kind, StepStatus::Kind::done);
    ASSERT_TRUE(model.recording());
    EXPECT_EQ(model.failedStepCount(), 1);
    // A first take made by hand is no undo step.
    EXPECT_FALSE(model.history().canUndo());
}

TEST_F(RecordingRuns, ACancelledRunLeavesNoTakeAndNoMessage)
{
    const QStringList scratch = scratchFiles();
    seam(model).setBeforeCapture(model.captureRevision());
    model.beginRecording(true);
    ASSERT_TRUE(test::eventually([&] { return model.playhead() > 0.3; }, 60'000));
    model.stopAgent();
    ASSERT_TRUE(runEnds());

    EXPECT_EQ(model.runState(), RunState::idle());
    EXPECT_FALSE(model.recording());
    EXPECT_FALSE(model.beforeCapture());
    EXPECT_TRUE(model.stepStatus().empty());
    EXPECT_EQ(model.playhead(), 0);
    EXPECT_TRUE(test::eventually([&] { return scratchFiles() == scratch; }));
}
