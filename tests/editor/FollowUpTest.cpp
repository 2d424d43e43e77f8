/*
 * Checks how the editor's state falls in line after its script is replaced or its recording
 * dropped. The seam puts a script, clips, regions and a playhead in place directly, and
 * scriptChanged() then has to bring whatever depends on the script back into agreement with it.
 * The last test covers discardRecording() and its effect on the export state.
 */
#include "ModelFixture.h"
#include "model/SampleProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

DemoStep stepOf(StepAction action, double duration)
{
    DemoStep step;
    step.action = std::move(action);
    step.duration = duration;
    return step;
}

DemoScript scriptOf(std::vector<DemoStep> steps)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://example.com/"));
    script.steps = std::move(steps);
    return script;
}

VoiceClip clipFor(const QUuid& step, std::optional<QUuid> continuation = std::nullopt)
{
    VoiceClip clip;
    clip.stepID = step;
    clip.text = QStringLiteral("Line");
    clip.continuation = continuation;
    return clip;
}

} // namespace

TEST(ScriptChanged, KeepsThePlayheadAndSelectionInsideTheScript)
{
    struct Case {
        double playhead;
        double expected;
        std::size_t selected;
    };
    // The three scenes last 2, 2 and 4 s, so the script ends at 8 s. A playhead at 12 is pulled
    // back to 8 and selects the last scene, while 3 stays and falls in the second scene, which
    // runs from 2 to 4.
    for (const Case item : {Case{12, 8, 2}, Case{3, 3, 1}}) {
        SCOPED_TRACE(item.playhead);
        ModelFixture model;
        seam(*model).setPlayhead(item.playhead);
        const DemoScript script = scriptOf({stepOf(StepAction::Wait{2}, 2), stepOf(StepAction::Wait{2}, 2),
            stepOf(StepAction::Wait{4}, 4)});
        seam(*model).setScript(script);
        model->scriptChanged();
        EXPECT_EQ(model->playhead(), item.expected);
        EXPECT_EQ(model->selectedStepID(), script.steps[item.selected].id);
    }
}

TEST(ScriptChanged, DropsTheRecordingOrphanClipsAndHandPlacedRegions)
{
    ModelFixture model;
    const DemoScript script = scriptOf({stepOf(StepAction::Wait{4}, 4), stepOf(StepAction::Click{QStringLiteral("#go")}, 2)});
    const QUuid kept = script.steps[0].id;
    const QUuid gone = QUuid::createUuid();
    seam(*model).setScript(script);
    // No step has the id in gone. Its own clip must go, and the clip of the kept step stays but
    // loses the continuation that points to it.
    seam(*model).setVoice({{kept, clipFor(kept, gone)}, {gone, clipFor(gone)}});
    ZoomRegion framed;
    framed.stepID = script.steps[1].id;
    framed.start = 4;
    framed.end = 6;
    framed.scale = 3;
    framed.focus = {0.2, 0.2};
    framed.manualFocus = true;
    seam(*model).setRegions({framed});
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile("/tmp/take.mp4");
    seam(*model).setRecording(recording);
    VudovaSettings settings = model->settings();
    settings.useMicrophone = true;
    model->setSettings(settings);
    model->setMode(VudovaModel::Mode::review);
    seam(*model).setStepStatus({{kept, StepStatus::done()}});
    model->setRunState(RunState::failed(QStringLiteral("No.")));
    seam(*model).setEffectNotice(QStringLiteral("Added 2 effects."));

    model->scriptChanged();

    EXPECT_EQ(model->recording(), std::nullopt);
    EXPECT_FALSE(model->settings().useMicrophone);
    EXPECT_EQ(model->mode(), VudovaModel::Mode::live);
    EXPECT_TRUE(model->stepStatus().empty());
    EXPECT_EQ(model->runState(), RunState::idle());
    EXPECT_EQ(model->effectNotice(), std::nullopt);
    ASSERT_EQ(model->voice().size(), 1u);
    EXPECT_EQ(model->voice().at(kept).continuation, std::nullopt);
    ASSERT_EQ(model->regions().size(), 1u);
    const ZoomRegion& region = model->regions().front();
    // The hand-placed region is replaced by one made from the click step: it starts half a second
    // into the scene that runs from 4 to 6 s, is centred, and has no scale of its own. The wait
    // step gets no region.
    EXPECT_EQ(region.start, 4.5);
    EXPECT_EQ(region.end, 6);
    EXPECT_EQ(region.scale, std::nullopt);
    EXPECT_EQ(region.focus, QPointF(0.5, 0.5));
}

TEST(ScriptChanged, AnEmptyScriptLeavesNothingSelected)
{
    ModelFixture model;
    // The id is read before the script is replaced, since no step is left to ask for it
    // afterwards.
    const QUuid step = model->script().steps[0].id;
    seam(*model).setVoice({{step, clipFor(step)}});
    seam(*model).setScript(scriptOf({}));
    model->scriptChanged();
    EXPECT_TRUE(model->regions().empty());
    EXPECT_TRUE(model->voice().empty());
    EXPECT_LE(model->playhead(), 0.1);
    EXPECT_EQ(model->selectedStepID(), std::nullopt);
}

TEST(ScriptChanged, NotifiesNoPlayheadReaderWhenThePlayheadStaysInside)
{
    ModelFixture model;
    seam(*model).setPlayhead(1);
    // The log is attached after the playhead is set, so that move is not counted.
    ChangeLog log(*model);
    model->scriptChanged();
    EXPECT_EQ(log.count(EditorProperty::playhead), 0);
    EXPECT_EQ(model->runState(), RunState::idle());
}

TEST(DiscardRecording, LeavesARunningExportAlone)
{
    for (const bool exporting : {true, false}) {
        SCOPED_TRACE(exporting);
        ModelFixture model;
        const ExportState state = exporting ? ExportState::exporting(0.4) : ExportState::failed(QStringLiteral("No."));
        model->setExportState(state);
        model->discardRecording();
        // A failed export is reset along with the recording, but one still running must keep its
        // state and its progress of 0.4.
        EXPECT_EQ(model->exportState(), exporting ? state : ExportState::idle());
    }
}
