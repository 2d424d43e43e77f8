/*
 * Checks what the model writes into a project record and when hasChanges reports unsaved work. The
 * record from project() also serves as the saved state handed to setSavedProject, and the current
 * values are compared with it. The playhead is the exception: it is stored in the record, but
 * moving it doesn't count as a change.
 */
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;
using namespace kestrava::test;

TEST(Snapshot, ProjectCarriesTheDocumentFields)
{
    ModelFixture model;
    model->setPrompt(QStringLiteral("Show pricing"));
    model->setLanguage(VideoLanguage::ja);
    seam(*model).setPlayhead(3);
    const ProjectFile file = model->project();
    EXPECT_EQ(file.script, model->script());
    EXPECT_EQ(file.scenario, QStringLiteral("Show pricing"));
    EXPECT_EQ(file.regions, model->regions());
    EXPECT_EQ(file.language, VideoLanguage::ja);
    EXPECT_EQ(file.position, 3);
}

TEST(Snapshot, HasChangesComparesTheSavedRecord)
{
    struct Case {
        const char* name;
        bool saved;
        std::function<void(VudovaModel&)> change;
        bool changed;
    };
    // A script with a real address counts as work to save even when no record was ever stored,
    // unlike the untouched sample.
    const auto onPage = [](VudovaModel& m) {
        DemoScript script = m.script();
        script.url = QUrl(QStringLiteral("https://example.com/"));
        seam(m).setScript(script);
    };
    const std::vector<Case> cases{
        {"untouched sample, never saved", false, [](VudovaModel&) {}, false},
        {"a real page, never saved", false, onPage, true},
        {"an undoable edit, never saved", false, [](VudovaModel& m) { m.remember(QStringLiteral("Edit Step")); }, true},
        {"nothing since the save", true, [](VudovaModel&) {}, false},
        {"only the playhead moved", true, [](VudovaModel& m) { seam(m).setPlayhead(7); }, false},
        {"language changed", true, [](VudovaModel& m) { m.setLanguage(VideoLanguage::es); }, true},
        {"scenario changed", true, [](VudovaModel& m) { m.setPrompt(QStringLiteral("Other")); }, true},
        {"export settings changed", true,
            [](VudovaModel& m) {
                ExportSettings output;
                output.fps = 30;
                m.setExportSettings(output);
            },
            true},
        {"notices are not saved", true, [](VudovaModel& m) { seam(m).setVideoNotice(QStringLiteral("Hi")); }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture model;
        // The record is taken before the change runs, so the case measures only what the change
        // does.
        if (item.saved)
            seam(*model).setSavedProject(model->project());
        item.change(*model);
        EXPECT_EQ(model->hasChanges(), item.changed);
    }
}

TEST(Snapshot, UndoingBackToTheSavedValuesIsUnchanged)
{
    ModelFixture model;
    seam(*model).setSavedProject(model->project());
    // The state is remembered before the prompt is edited, so the undo has the old prompt to
    // return to.
    model->remember(QStringLiteral("Edit Step"));
    model->setPrompt(QStringLiteral("Edited"));
    EXPECT_TRUE(model->hasChanges());
    model->performHistory(false);
    // The redo step is still there, so the answer comes from comparing values and not from whether
    // the history was used.
    EXPECT_FALSE(model->hasChanges());
    EXPECT_TRUE(model->history().canRedo());
}
