/*
 * Checks the undo history of the editor model: what a step holds, when edits share one, and what
 * undo and redo bring back. The tests call remember() first and change the model afterwards, so a
 * step holds the state from before the change. performHistory(false) then undoes and
 * performHistory(true) redoes. The merge window is measured on the fixture's clock, which the
 * tests move by hand.
 */
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Stands for one user edit. remember() has to come before setPrompt(), or the step would already
// hold the new text and undo would change nothing. The prompt serves as the mark by which the
// tests recognise a state.
void edit(VudovaModel& model, const QString& text, const std::optional<QString>& group)
{
    model.remember(QStringLiteral("Edit Step"), group);
    model.setPrompt(text);
}

Recording take(const QString& file)
{
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(file);
    recording.duration = 15;
    recording.viewport = {1440, 810};
    return recording;
}

} // namespace

TEST(UndoHistory, EditsOfOneGroupMergeWithinTheWindowOnTheMediaClock)
{
    struct Case {
        const char* name;
        std::vector<double> gaps; // seconds before each edit after the first
        std::size_t steps;
    };
    // The window closes between 0.59 and 0.61 s and is measured from the latest edit, not the
    // first: three gaps of 0.5 s span 1.5 s and still make one step. With 0.5, 0.7 and 0.5 the
    // middle gap splits the four edits into two steps of two.
    const std::vector<Case> cases{
        {"0.59 s apart", {0.59}, 1},
        {"0.61 s apart", {0.61}, 2},
        {"a chain of short gaps", {0.5, 0.5, 0.5}, 1},
        {"a long gap inside a chain", {0.5, 0.7, 0.5}, 2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture model;
        edit(*model, QStringLiteral("0"), QStringLiteral("zoom.region"));
        int n = 1;
        for (const double gap : item.gaps) {
            model.clock.advance(gap);
            edit(*model, QString::number(n++), QStringLiteral("zoom.region"));
        }
        EXPECT_EQ(model->history().undoCount(), item.steps);
    }
}

TEST(UndoHistory, AMergedRunUndoesToTheStateBeforeItsFirstEdit)
{
    ModelFixture model;
    const QString before = model->prompt();
    for (int i = 0; i < 4; ++i) {
        edit(*model, QString::number(i), QStringLiteral("music.volume"));
        model.clock.advance(0.3);
    }
    // The merged step keeps the state from before edit 0, so one undo passes over all four texts,
    // and one redo returns to the last of them, 3.
    model->performHistory(false);
    EXPECT_EQ(model->prompt(), before);
    model->performHistory(true);
    EXPECT_EQ(model->prompt(), QStringLiteral("3"));
}

TEST(UndoHistory, UngroupedStepsAndAvailableRedoStartNewSteps)
{
    ModelFixture model;
    edit(*model, QStringLiteral("a"), QStringLiteral("g"));
    edit(*model, QStringLiteral("b"), std::nullopt);
    // The clock has not moved and the group is the same as for a, but the ungrouped step b lies
    // between them, so c does not join a.
    edit(*model, QStringLiteral("c"), QStringLiteral("g"));
    EXPECT_EQ(model->history().undoCount(), 3u);

    model->performHistory(false);
    EXPECT_TRUE(model->history().canRedo());
    EXPECT_EQ(model->history().redoName(), QStringLiteral("Edit Step"));
    // The undo left two steps and one redo. This edit becomes the third step and throws the redo
    // away, because c no longer follows from the present state.
    edit(*model, QStringLiteral("d"), QStringLiteral("g"));
    EXPECT_EQ(model->history().undoCount(), 3u);
    EXPECT_FALSE(model->history().canRedo());
}

TEST(UndoHistory, KeepsThirtyFiveStepsAndDropsTheOldest)
{
    ModelFixture model;
    for (int i = 1; i <= 36; ++i)
        edit(*model, QString::number(i), std::nullopt);
    // The 36th edit pushes out the oldest step, the one that held the sample prompt. Undo can
    // therefore go back no further than the text 1, and the five calls beyond the 35 steps change
    // nothing.
    EXPECT_EQ(model->history().undoCount(), 35u);
    for (int i = 0; i < 40; ++i)
        model->performHistory(false);
    EXPECT_EQ(model->prompt(), QStringLiteral("1"));
    EXPECT_EQ(model->history().redoCount(), 35u);
}

TEST(UndoHistory, IsRefusedWhileTheScriptIsLocked)
{
    ModelFixture model;
    edit(*model, QStringLiteral("typed"), std::nullopt);
    // A progress label locks the script. The refused undo must not use up its step, since the same
    // undo has to work once the label is gone.
    seam(*model).setProgressLabel(QStringLiteral("Reading website…"));
    model->performHistory(false);
    EXPECT_EQ(model->prompt(), QStringLiteral("typed"));
    seam(*model).setProgressLabel(std::nullopt);
    model->performHistory(false);
    EXPECT_EQ(model->prompt(), VudovaModel::sampleScenario);
}

TEST(UndoHistory, UndoAndRedoRestoreEveryFieldOfTheSnapshot)
{
    ModelFixture model;
    VudovaModel& m = *model;
    const QUuid first = m.script().steps[0].id;
    const QUuid second = m.script().steps[1].id;

    VoiceClip clip;
    clip.stepID = first;
    clip.text = QStringLiteral("Hello");
    MusicTrack music{{}, QUrl::fromLocalFile("/tmp/bed.mp3"), Scratch::Media("/tmp/bed.mp3"), {0.5}};
    VudovaSettings look;
    look.cornerRadius = 4;
    ExportSettings output;
    output.format = ExportSettings::Format::gif;

    seam(m).setRecording(take("/tmp/first.mp4"));
    seam(m).setVoice({{first, clip}});
    m.setMusic(music);
    seam(m).setStepStatus({{first, StepStatus::done()}});
    m.setMode(VudovaModel::Mode::review);
    m.setSettings(look);
    m.setExportSettings(output);
    m.setIntent(VideoIntent::tour);
    m.setLanguage(VideoLanguage::de);
    seam(m).setNeedsPageLoad(true);
    m.setVoiceState(VoiceState::failed(QStringLiteral("No voice.")));
    seam(m).setVideoNotice(QStringLiteral("Made with the page headings."));
    // Undo must also move the playhead: it stands at 4 here and at 9 in the later state.
    m.seek(4);
    // This capture is the yardstick for undo. It has to be taken before the changes below, just as
    // remember() stores its own state before them.
    const VudovaModel::Revision before = m.captureRevision();

    m.remember(QStringLiteral("Edit with AI"));
    DemoScript script = m.script();
    script.steps[0].caption = QStringLiteral("Changed");
    seam(m).setScript(script);
    m.setPrompt(QStringLiteral("Another scenario"));
    seam(m).setRegions({});
    seam(m).setVoice({});
    m.setMusic(std::nullopt);
    seam(m).setRecording(take("/tmp/second.mp4"));
    seam(m).setStepStatus({{second, StepStatus::failed("No.")}});
    m.setMode(VudovaModel::Mode::live);
    m.setSettings({});
    m.setExportSettings({});
    m.setIntent(VideoIntent::launch);
    m.setLanguage(VideoLanguage::fr);
    seam(m).setNeedsPageLoad(false);
    m.setVoiceState(VoiceState::idle());
    seam(m).setVideoNotice(std::nullopt);
    m.seek(9);
    const VudovaModel::Revision after = m.captureRevision();

    // Comparing field by field makes a failure name the field that was not restored. The address
    // text and the selected step are read from the model itself, as they must match the restored
    // script and position.
    const auto expectState = [&](const VudovaModel::Revision& want) {
        const VudovaModel::Revision now = m.captureRevision();
        EXPECT_EQ(now.script, want.script);
        EXPECT_EQ(now.prompt, want.prompt);
        EXPECT_EQ(now.regions, want.regions);
        EXPECT_EQ(now.clips, want.clips);
        EXPECT_EQ(now.music, want.music);
        EXPECT_EQ(now.recording, want.recording);
        EXPECT_EQ(now.position, want.position);
        EXPECT_EQ(now.status, want.status);
        EXPECT_EQ(now.mode, want.mode);
        EXPECT_EQ(now.settings, want.settings);
        EXPECT_EQ(now.output, want.output);
        EXPECT_EQ(now.documentID, want.documentID);
        EXPECT_EQ(now.intent, want.intent);
        EXPECT_EQ(now.language, want.language);
        EXPECT_EQ(now.needsPageLoad, want.needsPageLoad);
        EXPECT_EQ(now.voiceIssue, want.voiceIssue);
        EXPECT_EQ(now.videoNotice, want.videoNotice);
        EXPECT_EQ(m.urlText(), want.script.url.toString());
        EXPECT_EQ(m.selectedStepID(), want.script.stepID(want.position));
    };

    // The second undo shows that the redo put the step back whole, so the history can be walked to
    // and fro without losing state.
    m.performHistory(false);
    expectState(before);
    EXPECT_EQ(m.history().redoName(), QStringLiteral("Edit with AI"));
    m.performHistory(true);
    expectState(after);
    m.performHistory(false);
    expectState(before);
}

TEST(UndoHistory, AStepRecordedWhileGeneratingAVoiceUndoneLeavesTheEditorUnlocked)
{
    ModelFixture model;
    const DemoStep& step = model->script().steps.front();
    // The step is recorded while a voice is being generated. Undo must not bring that state back,
    // because no generation would be running to end it and the script would stay locked.
    model->setVoiceState(VoiceState::generating(step.id, 0, 1));
    model->remember(QStringLiteral("Write Walkthrough"));
    model->setPrompt(QStringLiteral("Written while voicing"));
    model->setVoiceState(VoiceState::idle());
    ASSERT_FALSE(model->scriptLocked());

    model->performHistory(false);
    EXPECT_EQ(model->prompt(), VudovaModel::sampleScenario);
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    EXPECT_FALSE(model->scriptLocked());
    model->performHistory(true);
    EXPECT_FALSE(model->scriptLocked());
}

TEST(UndoHistory, UndoAcrossANewDocumentBringsBackItsIdentity)
{
    ModelFixture model;
    const QUuid original = model->documentID();
    seam(*model).setFileURL(QUrl::fromLocalFile("/tmp/old.kestrava"));
    seam(*model).setSavedProject(model->project());
    model->remember(QStringLiteral("Create Video"));
    // The new document takes over the id and drops the file address and the saved project. Undo
    // has to bring the three back together, or the old script would sit in the editor under the
    // wrong identity.
    seam(*model).setDocumentID(QUuid::createUuid());
    seam(*model).setFileURL(std::nullopt);
    seam(*model).setSavedProject(std::nullopt);

    model->performHistory(false);
    EXPECT_EQ(model->documentID(), original);
    EXPECT_EQ(model->fileURL(), QUrl::fromLocalFile("/tmp/old.kestrava"));
    EXPECT_TRUE(model->savedProject().has_value());
}

TEST(UndoHistory, UndoOfALoadedWebsiteReloadsThePreviousPage)
{
    ModelFixture model;
    model->remember(QStringLiteral("Load Website"));
    DemoScript page = model->script();
    page.url = QUrl(QStringLiteral("https://example.com/"));
    page.steps.resize(1);
    seam(*model).setScript(page);
    model->setUrlText(page.url.toString());

    model->performHistory(false);
    EXPECT_EQ(model->script().url, QUrl(QStringLiteral("vudova://sample")));
    EXPECT_EQ(model->urlText(), QStringLiteral("vudova://sample"));
    // Undo changes the script's address, so the engine has to load the previous page as well. Redo
    // loads the website again for the same reason.
    ASSERT_EQ(model.engine->loads.size(), 1u);
    EXPECT_EQ(model.engine->loads.back(), QUrl(QStringLiteral("vudova://sample")));

    model->performHistory(true);
    EXPECT_EQ(model->script().url, page.url);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Load Website"));
    EXPECT_EQ(model.engine->loads.back(), page.url);
}

TEST(UndoHistory, RollbackRestoresTheCapturedStateOnce)
{
    ModelFixture model;
    seam(*model).setBeforeCapture(model->captureRevision());
    model->setPrompt(QStringLiteral("During the run"));
    model->rollbackCapture();
    EXPECT_EQ(model->prompt(), VudovaModel::sampleScenario);
    EXPECT_FALSE(model->beforeCapture().has_value());
    model->setPrompt(QStringLiteral("Later"));
    // The first rollback used up the captured state, so a second one has nothing to restore and
    // must leave later edits alone.
    model->rollbackCapture();
    EXPECT_EQ(model->prompt(), QStringLiteral("Later"));
}

TEST(UndoHistory, SnapshotsShareTheMediaFilesTheyHold)
{
    ModelFixture model;
    const QString file = Scratch::file(QStringLiteral("take"), QStringLiteral("mp4"));
    {
        // The inner scope closes the file before the media handle takes it over. It has to exist
        // on disk, or the checks on its removal would mean nothing.
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    Recording recording = take(file);
    recording.media = Scratch::Media(file);
    seam(*model).setRecording(recording);
    // Lets go of the test's own hold on the file, leaving the model as its holder. Otherwise the
    // file would outlive the model at the end, and the last check would fail.
    recording = {};
    model->remember(QStringLiteral("Record Again"));
    model->discardRecording();
    // The recording has left the model, but the remembered step still holds the media, so the file
    // must stay for undo.
    EXPECT_TRUE(QFile::exists(file));
    model->performHistory(false);
    EXPECT_EQ(model->recording()->rawURL, QUrl::fromLocalFile(file));
    // Destroying the model also ends its history. With the last holder gone, the file is deleted.
    model.model.reset();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(UndoHistory, RestoresTheWalkthroughReviewAndTheFirstCut)
{
    ModelFixture model;
    DemoScript script = model->script();
    script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Mail"), QUuid::createUuid()};
    seam(*model).setScript(script);
    auto review = std::make_shared<WalkthroughReview>(*script.capture, std::vector<WalkthroughCue>{}, VideoLanguage::de);
    review->setProduct(QStringLiteral("Acme Mail"));
    seam(*model).setWalkthroughNotes(review);
    seam(*model).setShowsWalkthroughNotes(true);
    seam(*model).setRecording(take("/tmp/walk.mp4"));
    const QUrl cut = QUrl::fromLocalFile(QStringLiteral("/tmp/cut.mp4"));
    seam(*model).setDraft(FirstCut{cut, *model->recording(), model->script(), model->settings(), model->regions(), {},
        std::nullopt, false, Scratch::Media("/tmp/cut.mp4")});

    model->remember(QStringLiteral("Write Walkthrough"));
    model->clearWalkthroughReview();
    model->discardRecording();
    EXPECT_EQ(model->walkthroughNotes(), nullptr);

    model->performHistory(false);
    ASSERT_NE(model->walkthroughNotes(), nullptr);
    // The restored review is another object with the same product and language. A step that merely
    // shared the pointer would change along with later edits to the review.
    EXPECT_NE(model->walkthroughNotes(), review);
    EXPECT_EQ(model->walkthroughNotes()->product(), QStringLiteral("Acme Mail"));
    EXPECT_EQ(model->walkthroughNotes()->language(), VideoLanguage::de);
    EXPECT_TRUE(model->showsWalkthroughNotes());
    ASSERT_TRUE(model->draft().has_value());
    EXPECT_EQ(model->draft()->url, cut);
    EXPECT_EQ(model->firstCutURL(), cut);
    // Bringing back the review and the first cut asks the engine for no page load, unlike an undo
    // that changes the script's address.
    EXPECT_TRUE(model.engine->loads.empty());
}
