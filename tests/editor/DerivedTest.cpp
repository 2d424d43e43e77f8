/*
 * Checks values the editor model derives from its other state, such as the script lock, title,
 * duration, planner key and export voice summary. Tests write state through the model's setters,
 * or through seam(model) for state such as the script, recording and file URL, and then read the
 * derived getter back. The tables for the lock, the voice button and the first cut build a new
 * ModelFixture per row, so no row inherits state from another. The other model tests walk one
 * model through a sequence of writes, so there the order of the lines matters.
 */
#include "ModelFixture.h"
#include "model/DemoStep.h"
#include "model/Keychain.h"
#include "platform/secrets/MemorySecretStore.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Holds no cues, so a lock seen with it comes from the transcribing state and not from the
// review's contents. Each call makes a new object, so marking one as transcribing cannot leak into
// another row.
std::shared_ptr<WalkthroughReview> review()
{
    return std::make_shared<WalkthroughReview>(
        CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), QUuid::createUuid()},
        std::vector<WalkthroughCue>{}, VideoLanguage::match);
}

// Sets the duration alone; everything else keeps the defaults of DemoStep, and callers fill in
// what their case needs.
DemoStep step(double duration)
{
    DemoStep made;
    made.duration = duration;
    return made;
}

// The viewport is the one thing that varies, because the aspect check depends on it. The path is
// just a name: no file is written here.
Recording recordingAt(QSizeF viewport)
{
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(QStringLiteral("/tmp/take.mp4"));
    recording.duration = 15;
    recording.viewport = viewport;
    return recording;
}

} // namespace

// Each row applies one condition to an otherwise untouched model, so a lock can only come from
// that condition. The rows expecting false matter as much: failed and finished states must leave
// the script editable, or an error would shut the user out of it.
TEST(EditingGate, EachConditionAloneLocksTheScript)
{
    struct Case {
        const char* name;
        std::function<void(VudovaModel&)> set;
        bool locked;
    };
    // Two rows guard against testing a value where its presence is meant: a null QString as
    // progress label still locks, and so does an export at progress 0.
    const std::vector<Case> cases{
        {"idle", [](VudovaModel&) {}, false},
        {"music composing", [](VudovaModel& m) { seam(m).setMusicOperation(MusicOperation::composing); }, true},
        {"music importing", [](VudovaModel& m) { seam(m).setMusicOperation(MusicOperation::importing); }, true},
        {"review transcribing",
            [](VudovaModel& m) {
                // Transcribing is switched on before the review is handed over, so the row does
                // not depend on the model noticing a later change inside the review.
                auto notes = review();
                notes->setTranscribing(TranscriptionChoice{});
                seam(m).setWalkthroughNotes(notes);
            },
            true},
        {"review not transcribing", [](VudovaModel& m) { seam(m).setWalkthroughNotes(review()); }, false},
        {"file status", [](VudovaModel& m) { seam(m).setFileStatus(QStringLiteral("Saving…")); }, true},
        {"empty progress label", [](VudovaModel& m) { seam(m).setProgressLabel(QString()); }, true},
        {"voice generating", [](VudovaModel& m) { m.setVoiceState(VoiceState::generating({}, 0, 3)); }, true},
        {"voice failed", [](VudovaModel& m) { m.setVoiceState(VoiceState::failed(QStringLiteral("No."))); }, false},
        {"run running", [](VudovaModel& m) { m.setRunState(RunState::running()); }, true},
        {"run failed", [](VudovaModel& m) { m.setRunState(RunState::failed(QStringLiteral("No."))); }, false},
        {"planning", [](VudovaModel& m) { m.setPlanState(PlanState::planning()); }, true},
        {"editing effects", [](VudovaModel& m) { m.setPlanState(PlanState::editingEffects()); }, true},
        {"plan failed", [](VudovaModel& m) { m.setPlanState(PlanState::failed(QStringLiteral("No."))); }, false},
        {"exporting from zero", [](VudovaModel& m) { m.setExportState(ExportState::exporting(0)); }, true},
        {"export done", [](VudovaModel& m) { m.setExportState(ExportState::done(QUrl("file:///tmp/a.mp4"))); }, false},
        {"export failed", [](VudovaModel& m) { m.setExportState(ExportState::failed(QStringLiteral("No."))); }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture model;
        item.set(*model);
        EXPECT_EQ(model->scriptLocked(), item.locked);
    }
}

// Follows the title through its order of precedence: the project file's name beats the capture's
// title, which beats the host of the address. With none of these the title is "Untitled video".
TEST(DerivedState, DurationTitleAndAddress)
{
    ModelFixture model;
    EXPECT_EQ(model->title(), QStringLiteral("Velmora"));

    DemoScript script = model->script();
    script.url = QUrl(QStringLiteral("https://shop.example.com/pricing"));
    script.steps = {};
    seam(*model).setScript(script);
    // An empty script reports 0.1 instead of 0. The single 3-second step further down reports
    // exactly 3, so 0.1 stands in for an empty total and is not added to a real one.
    EXPECT_EQ(model->duration(), 0.1);
    EXPECT_EQ(model->title(), QStringLiteral("shop.example.com"));

    script.steps = {step(3)};
    seam(*model).setScript(script);
    EXPECT_EQ(model->duration(), 3);

    // Surrounding spaces and the newline do not count as a change of address, but the path does:
    // "/" against "/pricing" is a change even though the host is the same.
    model->setUrlText(QStringLiteral("  https://shop.example.com/pricing\n"));
    EXPECT_FALSE(model->addressChanged());
    model->setUrlText(QStringLiteral("https://shop.example.com/"));
    EXPECT_TRUE(model->addressChanged());

    // The script still has its shop.example.com address here, so "Mail" shows that the capture's
    // title takes precedence over the host.
    script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Mail"), std::nullopt};
    seam(*model).setScript(script);
    EXPECT_EQ(model->title(), QStringLiteral("Mail"));
    // The capture is still set as well. The title drops both the folder and the extension:
    // "/home/me/Launch film.kestrava" gives "Launch film".
    seam(*model).setFileURL(QUrl::fromLocalFile(QStringLiteral("/home/me/Launch film.kestrava")));
    EXPECT_EQ(model->title(), QStringLiteral("Launch film"));

    // Capture and file URL must both be cleared, since either would win over the address. A file
    // address has no host to show, which leads to the last fallback.
    script.capture.reset();
    script.url = QUrl(QStringLiteral("file:///tmp/page.html"));
    seam(*model).setFileURL(std::nullopt);
    seam(*model).setScript(script);
    EXPECT_EQ(model->title(), QStringLiteral("Untitled video"));
}

// Without a recording there is nothing to compare, so the answer is false. A viewport of 1440 by
// 810 is 16:9 and agrees with the fixture's script; switching only the script to portrait makes
// the same recording a mismatch.
TEST(DerivedState, RecordingAspectMismatch)
{
    ModelFixture model;
    EXPECT_FALSE(model->recordingAspectMismatch());
    seam(*model).setRecording(recordingAt({1440, 810}));
    EXPECT_FALSE(model->recordingAspectMismatch());
    DemoScript script = model->script();
    script.aspectRatio = AspectRatio::portrait;
    seam(*model).setScript(script);
    EXPECT_TRUE(model->recordingAspectMismatch());
}

TEST(DerivedState, VoiceButton)
{
    struct Case {
        const char* name;
        bool key;
        VoiceState state;
        QString voice;
        QString model;
        QString label;
    };
    const QString id = QStringLiteral("voice-1");
    const QString model = QStringLiteral("eleven_multilingual_v2");
    // The rows fix the order of the checks. A missing key wins even with voice and model chosen,
    // and a failure wins over a missing voice, so the user is offered a retry. An empty voice and
    // an empty model both lead to "Choose voice".
    const std::vector<Case> cases{
        {"no key", false, {}, id, model, "Connect ElevenLabs"},
        {"failed without a voice", true, VoiceState::failed("No."), {}, model, "Retry voiceover"},
        {"no voice", true, {}, {}, model, "Choose voice"},
        {"no model", true, {}, id, {}, "Choose voice"},
        {"ready", true, {}, id, model, "Generate voice"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture fixture;
        fixture->setHasVoiceKey(item.key);
        fixture->setVoiceState(item.state);
        fixture->setVoiceID(item.voice);
        fixture->setVoiceModel(item.model);
        EXPECT_EQ(fixture->voiceCTA(), item.label);
    }
}

TEST(DerivedState, PlannerModelFollowsTheSourceAndTheAccount)
{
    ModelFixture model;
    // The stored choice "retired" is not among the account's models, so the first one offered,
    // "fast", is used instead of a model the account lacks.
    model.account->models = std::vector<AIModel>{{"fast", "Fast"}, {"deep", "Deep"}};
    model->setChosenModels({{"kestrava", "retired"}});
    EXPECT_EQ(model->plannerModel(), QStringLiteral("fast"));
    // The setter trims the text and files it under the current source's name, so " deep\n" is
    // stored as "deep" and matches the account's list.
    model->setPlannerModel(QStringLiteral(" deep\n"));
    EXPECT_EQ(model->chosenModels().at("kestrava"), QStringLiteral("deep"));
    EXPECT_EQ(model->plannerModel(), QStringLiteral("deep"));

    // Choices are kept per source, so "deep" does not follow the switch. The built-in planner has
    // no model and gives an empty string; OpenAI, with nothing chosen, gives its first preset.
    model->setPlannerSource(PlannerSource::builtIn);
    EXPECT_EQ(model->plannerModel(), QString());
    model->setPlannerSource(PlannerSource::openAI);
    EXPECT_EQ(model->plannerModel(), plannerPresets(PlannerSource::openAI).front().id);
}

TEST(DerivedState, FailedStepsCountOverTheWholeMap)
{
    ModelFixture model;
    // The first id is random and belongs to no step of the script. It is counted all the same: two
    // failures and one done give 2.
    seam(*model).setStepStatus({{QUuid::createUuid(), StepStatus::failed("Gone.")},
        {model->script().steps[0].id, StepStatus::done()}, {model->script().steps[1].id, StepStatus::failed("No.")}});
    EXPECT_EQ(model->failedStepCount(), 2);
}

TEST(DerivedState, PlannerConfigTakesTheKeyOfItsSourceOnce)
{
    // The store is installed through a static call and would outlast this test, which is why the
    // last line replaces it again.
    const auto store = std::make_shared<MemorySecretStore>();
    Keychain::useStore(store);
    Keychain::set(QStringLiteral("sk-test"), plannerAccount(PlannerSource::openAI));
    ModelFixture model;
    model.account->signedIn = QStringLiteral("session-token");

    struct Case {
        PlannerSource source;
        std::optional<QString> key;
    };
    // Hosted planning takes the account's session token, OpenAI takes the stored key, and the
    // built-in planner needs none. The api source has nothing stored under its account, so its key
    // is absent rather than empty.
    for (const Case& item : {Case{PlannerSource::kestrava, QStringLiteral("session-token")},
             Case{PlannerSource::builtIn, std::nullopt}, Case{PlannerSource::openAI, QStringLiteral("sk-test")},
             Case{PlannerSource::api, std::nullopt}}) {
        model->setPlannerSource(item.source);
        const PlannerConfig config = model->plannerConfig();
        EXPECT_EQ(config.source, item.source);
        EXPECT_EQ(config.model, model->plannerModel());
        EXPECT_EQ(config.key, item.key);
    }
    // Taken after the loop has already asked for the OpenAI key once. The three configs that
    // follow must leave the count unchanged, so they have to reuse the key found earlier.
    const int lookups = store->lookups();
    model->setPlannerSource(PlannerSource::openAI);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model->plannerConfig().key, QStringLiteral("sk-test"));
    EXPECT_EQ(store->lookups(), lookups);
    // Writing a new key must reach the very next config, so a remembered key may not survive a
    // Keychain::set for its account.
    Keychain::set(QStringLiteral("sk-new"), plannerAccount(PlannerSource::openAI));
    EXPECT_EQ(model->plannerConfig().key, QStringLiteral("sk-new"));
    Keychain::useStore(nullptr);
}

// A first cut is offered only while everything it was made from still equals the model's state.
// Each row changes one input, and the getter must then give nothing instead of an outdated film.
TEST(DerivedState, TheFirstCutIsCurrentOnlyWhileItMatchesTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(VudovaModel&)> change;
        bool current;
    };
    const auto withSettings = [](VudovaModel& m, const std::function<void(VudovaSettings&)>& edit) {
        VudovaSettings settings = m.settings();
        edit(settings);
        m.setSettings(settings);
    };
    // The rows count on the starting state differing from what they set: the watermark has to be
    // off and the zoom regions not empty, or the change would equal the snapshot and the cut would
    // stay current.
    const std::vector<Case> cases{
        {"unchanged", [](VudovaModel&) {}, true},
        {"a caption changed",
            [](VudovaModel& m) {
                DemoScript script = m.script();
                script.steps[0].caption = QStringLiteral("Other");
                seam(m).setScript(script);
            },
            false},
        {"the music muted",
            [](VudovaModel& m) {
                MusicTrack music = *m.music();
                music.info.volume = 0;
                seam(m).setMusicTrack(music);
            },
            false},
        {"the watermark switched",
            [&](VudovaModel& m) { withSettings(m, [](VudovaSettings& s) { s.watermark = true; }); }, false},
        {"the recording dropped", [](VudovaModel& m) { seam(m).setRecording(std::nullopt); }, false},
        {"the zoom regions changed", [](VudovaModel& m) { seam(m).setRegions({}); }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture model;
        // Recording and music go in before the draft, because the draft is filled from the model's
        // current values. Setting them afterwards would make even the unchanged row differ, and
        // the recording is dereferenced while the draft is built.
        seam(*model).setRecording(recordingAt({1440, 810}));
        seam(*model).setMusicTrack(
            MusicTrack{{}, QUrl::fromLocalFile("/tmp/bed.mp3"), Scratch::Media("/tmp/bed.mp3"), {}});
        const QUrl cut = QUrl::fromLocalFile(QStringLiteral("/tmp/cut.mp4"));
        seam(*model).setDraft(FirstCut{cut, *model->recording(), model->script(), model->settings(), model->regions(),
            model->voiceCues(), model->activeMusic(), model->settings().watermark, Scratch::Media("/tmp/cut.mp4")});
        item.change(*model);
        EXPECT_EQ(model->firstCutURL(), item.current ? std::optional(cut) : std::nullopt);
    }
}

TEST(ExportVoiceSummary, ByPriority)
{
    using V = ExportVoice::Facts;
    using FileFormat = ExportSettings::Format;
    struct Case {
        V voice;
        const char* summary;
        bool audio;
    };
    // Earlier rows win over later ones: a GIF is silent even with 3 lines, and the original
    // microphone hides the last flag, which otherwise gives "Check changed lines". With no lines
    // the fifth flag separates "Draft only, no audio" from "None". A count of 1 takes the
    // singular.
    const Case cases[] = {
        {{false, FileFormat::gif, false, 3, false, false}, "Silent GIF", false},
        {{false, FileFormat::mp4, true, 3, false, false}, "Muted", false},
        {{true, FileFormat::mp4, true, 2, false, true}, "Original microphone", true},
        {{true, FileFormat::mp4, false, 0, true, false}, "Draft only, no audio", false},
        {{true, FileFormat::mp4, false, 0, false, false}, "None", false},
        {{true, FileFormat::mp4, false, 3, true, true}, "Check changed lines", true},
        {{true, FileFormat::mp4, false, 3, false, false}, "3 lines", true},
        {{true, FileFormat::mp4, false, 1, false, false}, "1 line", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const ExportVoice voice = ExportVoice::of(c.voice);
        EXPECT_EQ(voice.summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(voice.audio, c.audio);
    }
}

TEST(ExportVoiceSummary, FollowsTheLinesTheVoiceAndTheFormat)
{
    ModelFixture model;
    DemoScript script;
    VoiceClips clips;
    // Each clip repeats its step's narration and the voice and model selected below, and is keyed
    // by the step's id. A difference in any of these could make the line count as changed.
    for (const char* line : {"Open the board.", "Share it."}) {
        DemoStep narrated = step(2);
        narrated.narration = QString::fromUtf8(line);
        VoiceClip clip;
        clip.stepID = narrated.id;
        clip.text = *narrated.narration;
        clip.voiceID = QStringLiteral("rachel");
        clip.modelID = QStringLiteral("eleven_multilingual_v2");
        clip.duration = 1;
        clips.emplace(narrated.id, clip);
        script.steps.push_back(narrated);
    }
    seam(*model).setScript(script);
    seam(*model).setVoice(clips);
    model->setVoiceID(QStringLiteral("rachel"));
    model->setVoiceModel(QStringLiteral("eleven_multilingual_v2"));
    model->setHasVoiceKey(true);
    EXPECT_EQ(model->exportVoice(), (ExportVoice{true, QStringLiteral("2 lines")}));

    // Created after the setup, so the writes above are not counted and the counts below start from
    // zero.
    ChangeLog log(*model);
    model->setVoiceID(QStringLiteral("adam"));
    EXPECT_EQ(model->exportVoice(), (ExportVoice{true, QStringLiteral("Check changed lines")}));
    EXPECT_EQ(log.count(EditorDerived::exportVoice), 1);

    // Without a key the other voice cannot be asked for, so the lines stand.
    model->setHasVoiceKey(false);
    EXPECT_EQ(model->exportVoice(), (ExportVoice{true, QStringLiteral("2 lines")}));
    EXPECT_EQ(log.count(EditorDerived::exportVoice), 2);

    // The clip still holds the old sentence. Changed words count even without a key, unlike the
    // changed voice just above.
    model->setNarration(script.steps[0].id, QStringLiteral("Open the new board."));
    EXPECT_EQ(model->exportVoice(), (ExportVoice{true, QStringLiteral("Check changed lines")}));
    model->customizeExport([](ExportSettings& settings) { settings.format = ExportSettings::Format::gif; });
    EXPECT_EQ(model->exportVoice(), (ExportVoice{false, QStringLiteral("Silent GIF")}));
    // Four announcements, one for each change of the summary: voice, key, narration and format.
    EXPECT_EQ(log.count(EditorDerived::exportVoice), 4);

    model->setPrompt(QStringLiteral("A launch video"));
    EXPECT_EQ(log.count(EditorDerived::exportVoice), 4) << "an unrelated write leaves the summary unannounced";
}
