/*
 * Checks what installing a finished take does to the project: its look and output, its undo entry,
 * transcription, the wish for a dub, and the wait for other work to end. Takes are real movies
 * written to a temporary directory and cut by takeOf, then handed to installWalkthrough. Reading
 * labels and transcribing go on after that call returns, so the tests wait with settled() or
 * eventually() before they read the results.
 */
#include "ModelFixture.h"
#include "WalkthroughTakes.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// In points; writeTakeMovie draws at twice this size, so the pictures are 960 by 600 pixels.
const QSizeF viewport(480, 300);

// An empty word list means that the sound has not been transcribed.
MicrophoneTake micTake(const QString& path, double seconds, std::vector<VoiceWord> words = {})
{
    MicrophoneTake take;
    take.url = QUrl::fromLocalFile(path);
    take.duration = seconds;
    take.words = std::move(words);
    return take;
}

class WalkthroughInstall : public ::testing::Test {
protected:
    WalkthroughEdit take(double seconds, CaptureSource::Kind kind = CaptureSource::Kind::window,
        AspectRatio aspect = AspectRatio::landscape)
    {
        // A new name for each movie keeps several takes of one test from overwriting each other in
        // the shared directory.
        const QString movie
            = writeTakeMovie(dir.file(QUuid::createUuid().toString(QUuid::Id128) + ".mp4"), seconds, viewport);
        return takeOf(movie, seconds, kind, aspect, viewport);
    }

    // A fixture member, so it outlives the models, which are local to the test bodies.
    TempDir dir;
};

// Every label read of a window take has ended.
bool settled(const VudovaModel& model)
{
    // A model without notes counts as settled at once. The result is false when the wait runs out,
    // so callers assert it.
    return eventually([&] { return !model.walkthroughNotes() || !model.walkthroughNotes()->reading(); });
}

} // namespace

TEST_F(WalkthroughInstall, GivesTheProjectTheLookAndOutputOfItsTake)
{
    struct Case {
        const char* name;
        CaptureSource::Kind kind;
        AspectRatio aspect;
        double seconds;
        FrameSizing sizing;
        BrowserFrame frame;
        ExportSettings::Preset preset;
        // 30 % of the take's length but at most 0.65 s: 1 s gives 0.3, while 3 s would give 0.9
        // and is capped.
        double playhead;
    };
    // The kind of source decides sizing and browser frame; the aspect decides the preset, with
    // custom for the square take.
    const std::vector<Case> cases{
        {"a short window take", CaptureSource::Kind::window, AspectRatio::landscape, 1, FrameSizing::fit,
            BrowserFrame::none, ExportSettings::Preset::x, 0.3},
        {"a long portrait page take", CaptureSource::Kind::web, AspectRatio::portrait, 10, FrameSizing::follow,
            BrowserFrame::light, ExportSettings::Preset::reels, 0.65},
        {"a square window take", CaptureSource::Kind::window, AspectRatio::square, 3, FrameSizing::fit,
            BrowserFrame::none, ExportSettings::Preset::custom, 0.65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture model;
        // The settings, output, notice and file set here all differ from what is expected after
        // the install, so a value left over from the earlier project shows up.
        model->editSettings([](VudovaSettings& settings) { settings.watermark = true; });
        model->setExportSettings({ExportSettings::Preset::master4K, ExportSettings::Format::gif, 2160, 24});
        seam(*model).setVideoNotice(QStringLiteral("Made earlier"));
        seam(*model).setFileURL(QUrl::fromLocalFile(dir.file(QStringLiteral("earlier.kestrava"))));
        const QUuid document = model->documentID();
        const WalkthroughEdit edit = take(c.seconds, c.kind, c.aspect);

        model->installWalkthrough(edit, {}, std::nullopt);

        EXPECT_EQ(model->script(), edit.script);
        EXPECT_EQ(model->recording(), edit.recording);
        EXPECT_EQ(model->mode(), EditorMode::review);
        EXPECT_NEAR(model->playhead(), c.playhead, 1e-9);
        const VudovaSettings& look = model->settings();
        EXPECT_EQ(look.sizing, c.sizing);
        EXPECT_EQ(look.frame, c.frame);
        EXPECT_TRUE(look.followCursor);
        EXPECT_EQ(look.autoZoomScale, 1.65);
        EXPECT_FALSE(look.watermark);
        EXPECT_FALSE(look.useMicrophone);
        EXPECT_FALSE(look.film);
        EXPECT_EQ(model->exportSettings(), (ExportSettings{c.preset, ExportSettings::Format::mp4, 1080, 60}));
        for (const DemoStep& step : edit.script.steps)
            EXPECT_EQ(model->stepStatus().at(step.id).kind, StepStatus::Kind::done);
        // The take starts a document of its own: a new id, no file and an empty prompt.
        EXPECT_NE(model->documentID(), document);
        EXPECT_FALSE(model->fileURL());
        EXPECT_FALSE(model->videoNotice());
        EXPECT_TRUE(model->prompt().isEmpty());
        ASSERT_TRUE(model->walkthroughNotes());
        EXPECT_TRUE(model->showsWalkthroughNotes());
        EXPECT_EQ(model->walkthroughNotes()->cues(), edit.cues);
        EXPECT_FALSE(model->walkthroughNotes()->wantsDub());
        EXPECT_EQ(model.engine->stops, 1);
        EXPECT_EQ(model->history().undoName(), QStringLiteral("Record Walkthrough"));
        // The reading has to end before the loop drops this model and makes the next.
        ASSERT_TRUE(settled(*model));
    }
}

TEST_F(WalkthroughInstall, OneUndoStepBringsBackTheProjectBefore)
{
    ModelFixture model;
    model->setPrompt(QStringLiteral("Show the board"));
    const DemoScript script = model->script();
    const VudovaSettings settings = model->settings();
    const ExportSettings output = model->exportSettings();
    const QUuid document = model->documentID();
    model->installWalkthrough(take(2), {}, std::nullopt);
    ASSERT_TRUE(settled(*model));
    // Script, settings, output, prompt and document id all belong to this one entry, so the single
    // step back below has to restore them together.
    EXPECT_EQ(model->history().undoCount(), 1u);

    model->performHistory(false);
    EXPECT_EQ(model->script(), script);
    EXPECT_EQ(model->settings(), settings);
    EXPECT_EQ(model->exportSettings(), output);
    EXPECT_EQ(model->prompt(), QStringLiteral("Show the board"));
    EXPECT_FALSE(model->recording());
    EXPECT_EQ(model->documentID(), document);
    EXPECT_FALSE(model->walkthroughNotes());
    EXPECT_FALSE(model->showsWalkthroughNotes());
}

TEST_F(WalkthroughInstall, TheMicrophoneDecidesOnTranscription)
{
    const QString sound = dir.write(QStringLiteral("mic.wav"), QByteArray("not read"));
    struct Case {
        const char* name;
        std::vector<VoiceWord> words;
        TranscriptionChoice choice;
        std::optional<QString> issue;
        bool transcribes;
    };
    const TranscriptionChoice device{TranscriptionChoice::Device{QStringLiteral("en_US")}};
    // A transcription starts only in the last case: a device is chosen, no words exist yet and the
    // microphone reported no issue. An empty choice stands for a decision still to be made.
    const std::vector<Case> cases{
        {"words already there", {{QStringLiteral("Hello"), 0.1, 0.4}}, device, std::nullopt, false},
        {"decided later", {}, {}, std::nullopt, false},
        {"a microphone issue", {}, device, QStringLiteral("Your video is safe. The microphone stopped."), false},
        {"on this computer", {}, device, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture model;
        WalkthroughEdit edit = take(2, CaptureSource::Kind::web);
        edit.recording.microphone = micTake(sound, 2, c.words);
        model->installWalkthrough(edit, c.choice, c.issue);

        const auto review = model->walkthroughNotes();
        ASSERT_TRUE(review);
        EXPECT_TRUE(model->settings().useMicrophone);
        EXPECT_EQ(review->hasSpeech(), !c.words.empty());
        if (!c.words.empty()) {
            // The word lies at 0.1 to 0.4 s, so it belongs to the first scene's cue.
            EXPECT_EQ(review->cues().front().spoken, QStringLiteral("Hello"));
        }
        // The file is no sound: a transcription ends with the sentence of an unreadable file.
        ASSERT_TRUE(eventually([&] { return !review->transcribing(); }));
        if (c.transcribes) {
            // The exact sentence is left open; what counts is that an issue appears where the case
            // passed none.
            EXPECT_TRUE(review->speechIssue() && review->speechIssue() != c.issue);
        } else {
            EXPECT_EQ(review->speechIssue(), c.issue);
        }
        // Neither a finished nor a failed transcription may leave the script locked.
        EXPECT_FALSE(model->scriptLocked());
    }
}

TEST_F(WalkthroughInstall, WantsADubWhenAVoiceCanBeMade)
{
    // The takes are alike, so the wish for a dub can only follow from the key, which must be set
    // before the install.
    for (const bool key : {false, true}) {
        ModelFixture model;
        model->setHasVoiceKey(key);
        model->installWalkthrough(take(1), {}, std::nullopt);
        ASSERT_TRUE(model->walkthroughNotes());
        EXPECT_EQ(model->walkthroughNotes()->wantsDub(), key);
        ASSERT_TRUE(settled(*model));
    }
}

// A take that ends while another workflow holds the document is kept and goes in when the gate opens.
TEST_F(WalkthroughInstall, TakesWaitForTheEditingGateAndAreNeverDropped)
{
    ModelFixture model;
    const DemoScript before = model->script();
    const WalkthroughEdit first = take(1);
    const WalkthroughEdit second = take(2);
    // A running music task closes the gate, so both installs below go into the queue.
    seam(*model).setMusicOperation(MusicOperation::composing);
    model->installWalkthrough(first, {}, std::nullopt);
    model->installWalkthrough(second, {}, std::nullopt);
    // Gives an install that was merely queued as an event the chance to run, so the checks below
    // do not pass just because nothing had time to happen.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->waitingTakes(), 2u);
    EXPECT_EQ(model->script(), before);
    EXPECT_FALSE(model->recording());
    EXPECT_FALSE(model->history().canUndo());
    // A waiting take still needs its movie, so the file has to stay until the take goes in.
    EXPECT_TRUE(QFileInfo::exists(first.recording.rawURL.toLocalFile()));

    seam(*model).setMusicOperation(std::nullopt);
    // An empty queue is not enough: the lock must be gone too before history is used.
    ASSERT_TRUE(eventually([&] { return model->waitingTakes() == 0 && !model->scriptLocked(); }));
    ASSERT_TRUE(settled(*model));
    // The takes go in by order of arrival, each with its own undo entry. The second is therefore
    // on top, and stepping back shows the first, then the project before both.
    EXPECT_EQ(model->script(), second.script);
    EXPECT_EQ(model->history().undoCount(), 2u);
    model->performHistory(false);
    EXPECT_EQ(model->script(), first.script);
    model->performHistory(false);
    EXPECT_EQ(model->script(), before);
}

TEST_F(WalkthroughInstall, LabelsReadFromThePicturesKeepWhatTheUserTyped)
{
    // The button is drawn around (100, 100) in points, which is pixel (200, 200). That is also
    // where takeOf puts its clicks by default, so the label to read lies under them.
    const QString movie = writeTakeMovie(dir.file(QStringLiteral("share.mp4")), 3, viewport, QStringLiteral("Share"),
        QPointF(100, 100));
    const WalkthroughEdit edit
        = takeOf(movie, 3, CaptureSource::Kind::window, AspectRatio::landscape, viewport, {0.8, 2.0});
    ASSERT_GE(edit.cues.size(), 2u);
    ModelFixture model;

    // A second take before the first one's labels are read: the first reading is dropped.
    model->installWalkthrough(edit, {}, std::nullopt);
    const auto earlier = model->walkthroughNotes();
    // The first reading must still be running here, or the second install would have nothing to
    // drop.
    ASSERT_TRUE(earlier && earlier->reading());
    model->installWalkthrough(edit, {}, std::nullopt);
    const auto review = model->walkthroughNotes();
    ASSERT_NE(review, earlier);

    std::vector<WalkthroughCue> typed = review->cues();
    typed[1].label = QStringLiteral("Typed by hand");
    review->setCues(typed);
    // Marking the cue as touched is what protects its label; the untouched first cue gets the text
    // read from the picture.
    review->setTouched({typed[1].id});

    // Reading text from real pictures takes time, hence the limit of 30 s.
    ASSERT_TRUE(eventually([&] { return !review->reading(); }, 30000));
    EXPECT_EQ(review->cues()[0].label, QStringLiteral("Share"));
    EXPECT_EQ(review->cues()[1].label, QStringLiteral("Typed by hand"));
    // No result reaches the dropped review, so it stays in its reading state with empty labels.
    // Waiting for it to finish would run into the time limit.
    EXPECT_TRUE(earlier->reading());
    EXPECT_TRUE(earlier->cues()[0].label.isEmpty());
}
