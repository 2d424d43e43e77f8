// Every scene, region and style command is exactly one undo step, and undo and redo give back the exact
// documents before and after it.

#include "RecordedProject.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Each row runs on its own project and compares whole serialized documents, so a side effect in
// any part that is serialized shows up, not just the edited field.
TEST(EditUndo, EveryCommandIsOneStepThatUndoAndRedoReplayExactly)
{
    struct Case {
        const char* name;
        std::function<void(RecordedProject&)> command;
        // Where the playhead stands before the command.
        double playhead = 1;
    };
    // Looks up the last region's id when the command runs, because each row has a new project.
    // Rows that need it capture by value, so each holds its own copy of this lambda.
    const auto region = [](RecordedProject& p) { return p->regions().back().id; };
    const std::vector<Case> cases{
        {"caption", [](RecordedProject& p) { p->update(p.step(1), false, [](DemoStep& s) { s.caption = QStringLiteral("Wait"); }); }},
        {"re-cut duration", [](RecordedProject& p) { p->update(p.step(0), true, [](DemoStep& s) { s.duration = 3; }); }},
        {"dropping target", [](RecordedProject& p) { p->update(p.step(0), true, [](DemoStep& s) { s.action = StepAction::Click{QStringLiteral("#buy")}; }); }},
        {"effect", [](RecordedProject& p) { p->editEffects(p.step(3), [](std::vector<StepEffect>& e) { e.emplace_back(); }); }},
        {"move", [](RecordedProject& p) { p->moveStep(p.step(3), 0); }},
        {"duplicate", [](RecordedProject& p) { p->duplicateStep(p.step(2)); }},
        {"add", [](RecordedProject& p) { p->addStep(); }},
        {"delete", [](RecordedProject& p) { p->deleteStep(p.step(2)); }},
        {"split", [](RecordedProject& p) { p->splitScene(); }, 5},
        {"trim", [](RecordedProject& p) { p->adjustScene(p.step(3), SceneTrim::Edge::head, 1.25, false); }},
        {"retime", [](RecordedProject& p) { p->adjustScene(p.step(3), SceneTrim::Edge::tail, 2.75, true); }},
        {"add zoom", [](RecordedProject& p) { p->addZoom(); }, 7},
        {"remove zoom", [=](RecordedProject& p) { p->removeZoom(region(p)); }},
        {"reframe", [=](RecordedProject& p) { p->focusZoom(region(p), {0.2, 0.3}); }},
        {"reset framing", [=](RecordedProject& p) { p->resetFraming(region(p)); }},
        {"scale", [=](RecordedProject& p) { p->setZoom(region(p), 3); }},
        {"move zoom", [=](RecordedProject& p) { p->updateRegion(region(p), 3, 5); }},
        {"style", [](RecordedProject& p) { p->changeStyle<StyleField::autoZoomScale>(2.4); }},
        {"backdrop", [](RecordedProject& p) { p->backdrop(BackdropPreset::tide); }},
        {"track", [](RecordedProject& p) { p->toggleTrack<StyleField::voiceEnabled>(); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        project->seek(item.playhead);
        // Taken after the seek, so the comparison covers the command alone.
        const Json before = project.document();
        // Compared separately from the document, so undo has to give back the recording as well as
        // the edits.
        const std::optional<Recording> take = project->recording();
        item.command(project);
        const Json after = project.document();
        // Without this a command that did nothing would pass the document comparisons below.
        EXPECT_NE(after, before);
        // Exactly one entry: a command that records each inner change separately fails here. It
        // also means that the setup and the seek may leave nothing in the history.
        EXPECT_EQ(project->history().undoCount(), 1u);
        // The argument picks the direction: false undoes, true redoes.
        project->performHistory(false);
        EXPECT_EQ(project.document(), before);
        EXPECT_EQ(project->recording(), take);
        project->performHistory(true);
        EXPECT_EQ(project.document(), after);
    }
}

} // namespace
