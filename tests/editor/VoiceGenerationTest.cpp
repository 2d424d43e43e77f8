/*
 * Checks how pending narration becomes clips: which lines go into a request, what surrounding text
 * goes with them, how the clips are linked and timed, and what is left alone when a run is refused
 * or has nothing to do. A test puts a script into the model through the seam, starts a run, and
 * compares the requests, clips, script or undo history with what was there before. narrateIfReady
 * differs from generateVoice in that it adds no undo step and does not report a missing key as a
 * failure.
 */
#include "VoiceFixture.h"
#include "model/SampleProject.h"
#include "support/AwaitResult.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Holds the default voice, so a search for this path finds speech with that voice alone.
const std::string speechPath = std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps";

// Three lines of equal length spoken as three bursts, so the even character timing of the fake
// falls into the pauses between them.
const QString first = QStringLiteral("Open the first page.");
const QString second = QStringLiteral("Click the next item.");
const QString third = QStringLiteral("Save the whole form.");

void speakBursts(ElevenLabsFake& fake)
{
    fake.setSpeech(ElevenLabsFake::defaultVoice,
        mp3File(burstSamples(3.0, {{0.1, 0.9}, {1.1, 1.9}, {2.1, 2.9}}), 44100), 3.0);
}

nlohmann::json body(const RecordedRequest& request)
{
    return nlohmann::json::parse(request.body);
}

// Before, three pending lines, after: the outer two already voiced.
struct Paragraph {
    ElevenLabsFake fake;
    VoiceModel model;
    // Kept here as well as in the model, so that tests can find steps by index and see whether the
    // model's script has changed.
    DemoScript script
        = narratedScript({QStringLiteral("Welcome aboard."), first, second, third, QStringLiteral("That is all.")});

    Paragraph()
    {
        speakBursts(fake);
        seam(*model).setScript(script);
        VoiceClip before = currentClip(script.steps[0]);
        // Links the first clip to a line that is about to be voiced anew; the run has to undo this
        // link.
        before.continuation = script.steps[1].id;
        seam(*model).setVoice({{script.steps[0].id, before}, {script.steps[4].id, currentClip(script.steps[4])}});
    }

    // at() throws when the step has no clip, so a missing clip fails the test instead of being
    // created.
    const VoiceClip& clip(std::size_t index) const { return model->voice().at(script.steps[index].id); }
};

} // namespace

TEST(GenerateVoice, PendingRunIsOneRequestWithContextAndLinkedClips)
{
    Paragraph paragraph;
    VudovaModel& model = *paragraph.model;
    model.generateVoice();
    // Asserted before the wait, because settled() would also hold if the run had not started.
    ASSERT_TRUE(model.isGeneratingVoice());
    // One for three pending lines, as they go out as a single paragraph.
    EXPECT_EQ(model.voiceState().total, 1);
    ASSERT_TRUE(paragraph.model.settled());
    EXPECT_EQ(model.voiceState(), VoiceState::idle());

    const auto requests = paragraph.fake.requests("POST", speechPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto sent = body(requests[0]);
    EXPECT_EQ(sent["text"], (first + u' ' + second + u' ' + third).toStdString());
    // The neighbours are already voiced: their text goes along as context and is not spoken again.
    EXPECT_EQ(sent["previous_text"], "Welcome aboard.");
    EXPECT_EQ(sent["next_text"], "That is all.");
    EXPECT_EQ(sent["model_id"], speechModel);

    const auto& steps = paragraph.script.steps;
    // A link says that a clip runs on into the next step's audio: 1 into 2 and 2 into 3, but none
    // from 3, because the line after it was voiced separately.
    EXPECT_EQ(paragraph.clip(1).continuation, steps[2].id);
    EXPECT_EQ(paragraph.clip(2).continuation, steps[3].id);
    EXPECT_FALSE(paragraph.clip(3).continuation);
    EXPECT_FALSE(paragraph.clip(0).continuation) << "the clip before the paragraph no longer runs into it";
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(paragraph.clip(i).text, *steps[i].narration);
        // Three lines share 3.0 s, so each gets about one second; the wide bounds leave the exact
        // cut open.
        EXPECT_GT(paragraph.clip(i).duration, 0.5);
        EXPECT_LT(paragraph.clip(i).duration, 1.5);
        EXPECT_TRUE(QFile::exists(paragraph.clip(i).url.toLocalFile()));
    }
    EXPECT_TRUE(model.pendingVoiceSteps().empty());
    EXPECT_EQ(model.history().undoName(), QStringLiteral("Generate Voice"));
    // Not every narrated step was voiced: the script keeps its timing.
    EXPECT_EQ(model.script(), paragraph.script);

    // Passing false undoes. One step takes back all three clips, leaving the two from before and
    // three pending lines.
    model.performHistory(false);
    EXPECT_EQ(model.voice().size(), 2u);
    EXPECT_EQ(model.pendingVoiceSteps().size(), 3u);
}

TEST(GenerateVoice, OneLineAgainKeepsItsPlaceAndUnlinksOnlyItsPredecessor)
{
    Paragraph paragraph;
    VudovaModel& model = *paragraph.model;
    model.generateVoice();
    ASSERT_TRUE(paragraph.model.settled());
    const auto& steps = paragraph.script.steps;
    // A distinct offset, to show that voicing the line again replaces the sound but not where it
    // sits.
    seam(model).editVoice([&](VoiceClips& clips) { clips.at(steps[2].id).offset = 0.4; });
    // Copied now, since a reference from clip() would follow later changes and the comparison
    // below would prove nothing.
    const VoiceClip after = paragraph.clip(3);

    // Given a step id, the run voices that line even though its clip is current.
    model.generateVoice(steps[2].id);
    ASSERT_TRUE(paragraph.model.settled());
    const auto requests = paragraph.fake.requests("POST", speechPath);
    ASSERT_EQ(requests.size(), 2u);
    const auto sent = body(requests[1]);
    EXPECT_EQ(sent["text"], second.toStdString());
    // The context now holds two lines on each side, joined by a space like the spoken text.
    EXPECT_EQ(sent["previous_text"], ("Welcome aboard. " + first).toStdString());
    EXPECT_EQ(sent["next_text"], (third + QStringLiteral(" That is all.")).toStdString());

    // The new audio of step 2 no longer follows on from clip 1 or leads into clip 3, so both links
    // go, while clip 3 itself is unchanged.
    EXPECT_FALSE(paragraph.clip(1).continuation);
    EXPECT_FALSE(paragraph.clip(2).continuation);
    EXPECT_EQ(paragraph.clip(2).offset, 0.4);
    EXPECT_EQ(paragraph.clip(3), after);
    EXPECT_EQ(model.history().undoName(), QStringLiteral("Generate Voice"));

    // Every narrated line again, current or not, paced as a whole.
    model.generateVoice(std::nullopt, false, std::nullopt, true);
    ASSERT_TRUE(paragraph.model.settled());
    // One more request covers all five lines. Here the script changes too, because the whole
    // narration was voiced, in contrast to the runs above that left some lines alone.
    EXPECT_EQ(paragraph.fake.requests("POST", speechPath).size(), 3u);
    EXPECT_EQ(model.history().undoName(), QStringLiteral("Re-record Narration"));
    EXPECT_NE(model.script(), paragraph.script);
    EXPECT_TRUE(model.voiceConflicts().empty());
}

TEST(GenerateVoice, RefusedRequestsLeaveTheProjectAsItWas)
{
    struct Case {
        const char* name;
        std::optional<FakeResponse> answer; // none: the key is refused
        QString sentence;
    };
    const std::vector<Case> cases{
        {"wrong key", std::nullopt, QStringLiteral("ElevenLabs request failed: Invalid API key")},
        {"too many", ElevenLabsFake::error(429, "too_many_concurrent_requests", "Too many concurrent requests."),
            QStringLiteral("ElevenLabs request failed: Too many concurrent requests.")},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ElevenLabsFake fake;
        speakBursts(fake);
        // A case without an answer of its own relies on the fake's check of the key.
        if (item.answer)
            fake.server().on("POST", speechPath, *item.answer);
        VoiceModel model(speechWithKey(item.answer ? QString::fromLatin1(ElevenLabsFake::key) : QStringLiteral("sk_wrong")));
        const DemoScript script = narratedScript({first, second});
        seam(*model).setScript(script);
        // One clip exists and one line is pending, so there is both something to send and
        // something that could be lost.
        const VoiceClips before{{script.steps[0].id, currentClip(script.steps[0])}};
        seam(*model).setVoice(before);

        model->generateVoice();
        ASSERT_TRUE(model.settled());
        EXPECT_EQ(model->voiceState(), VoiceState::failed(item.sentence));
        EXPECT_EQ(model->voice(), before);
        EXPECT_EQ(model->script(), script);
        EXPECT_EQ(model->voiceCTA(), QStringLiteral("Retry voiceover"));
    }
}

TEST(GenerateVoice, NothingToVoiceChangesNothing)
{
    ElevenLabsFake fake;
    speakBursts(fake);
    VoiceModel model;
    DemoScript script = narratedScript({QStringLiteral("   "), first});
    seam(*model).setScript(script);
    seam(*model).setVoice({{script.steps[1].id, currentClip(script.steps[1])}});
    const auto undoSteps = model->history().undoCount();

    // Three ways to have nothing to say: a blank line asked for by id, a run over the pending
    // lines when the blank one is all there is, and a selection whose line already has a current
    // clip.
    model->generateVoice(script.steps[0].id);
    model->generateVoice();
    model->generateVoice(std::nullopt, false, std::set<QUuid>{script.steps[1].id});
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    EXPECT_EQ(model->history().undoCount(), undoSteps);
    EXPECT_TRUE(fake.requests("POST", speechPath).empty());
    // The blank line still counts as pending; it is only never spoken.
    ASSERT_EQ(model->pendingVoiceSteps().size(), 1u);
    EXPECT_EQ(model->pendingVoiceSteps()[0].id, script.steps[0].id);
}

TEST(GenerateVoice, MissingKeyOrVoiceOpensTheSettings)
{
    {
        // The model's key flag is still true, so it is the client's missing key that stops the
        // run. This shows as a failure, while a missing voice or model below opens the settings
        // and leaves the state idle.
        VoiceModel model(speechWithKey(std::nullopt));
        seam(*model).setScript(narratedScript({first}));
        model->generateVoice();
        EXPECT_EQ(model->voiceState(), VoiceState::failed(QStringLiteral("Add an ElevenLabs API key in voice settings.")));
        EXPECT_TRUE(model->showVoiceSettings());
    }
    // The flag picks what is blanked: true the voice id, false the model id.
    for (const bool voice : {false, true}) {
        VoiceModel model;
        seam(*model).setScript(narratedScript({first}));
        (voice ? model->setVoiceID(QString()) : model->setVoiceModel(QString()));
        // Taken after the setters, so that the count covers the run alone.
        const auto undoSteps = model->history().undoCount();
        model->generateVoice();
        EXPECT_EQ(model->voiceState(), VoiceState::idle());
        EXPECT_TRUE(model->showVoiceSettings());
        EXPECT_EQ(model->history().undoCount(), undoSteps);
    }
}

TEST(GenerateVoice, TheVoiceButtonSpeaksOnlyWithKeyVoiceAndModel)
{
    struct Case {
        const char* name;
        bool key;
        QString voice;
        bool speaks;
    };
    // The client holds a valid key in all three cases, so the "no key" case turns on the model's
    // flag alone.
    for (const Case& item : {Case{"ready", true, QString::fromLatin1(ElevenLabsFake::defaultVoice), true},
             Case{"no key", false, QString::fromLatin1(ElevenLabsFake::defaultVoice), false},
             Case{"no voice", true, QString(), false}}) {
        SCOPED_TRACE(item.name);
        ElevenLabsFake fake;
        speakBursts(fake);
        VoiceModel model;
        seam(*model).setScript(narratedScript({first}));
        model->setHasVoiceKey(item.key);
        model->setVoiceID(item.voice);
        model->voiceAction();
        // Read before the wait, while a started run is still going. Speaking and opening the
        // settings exclude each other.
        EXPECT_EQ(model->isGeneratingVoice(), item.speaks);
        EXPECT_EQ(model->showVoiceSettings(), !item.speaks);
        ASSERT_TRUE(model.settled());
        EXPECT_EQ(model->currentVoice().size(), item.speaks ? 1u : 0u);
    }
}

TEST(GenerateVoice, OrphanClipAudioIsDeletedOnlyInTheScratchFolder)
{
    TempDir dir;
    VoiceModel model;
    seam(*model).setScript(narratedScript({first}));
    const QString documentAudio = dir.write(QStringLiteral("line.caf"), QByteArray("audio"));
    const QString scratchAudio = Scratch::file(QStringLiteral("line"), QStringLiteral("caf"));
    QFile scratch(scratchAudio);
    // Opening creates the file; without it the last check would pass with nothing deleted.
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    scratch.close();
    for (const QString& path : {documentAudio, scratchAudio}) {
        VoiceClip orphan;
        // A fresh id belongs to no step of the script, which is what makes the clip an orphan.
        orphan.stepID = QUuid::createUuid();
        orphan.url = QUrl::fromLocalFile(path);
        // The clip is dropped in both cases; its folder decides whether the audio goes too. A file
        // outside the scratch folder may belong to a saved document and must stay.
        model->store(orphan);
    }
    EXPECT_TRUE(model->voice().empty());
    EXPECT_TRUE(QFile::exists(documentAudio));
    EXPECT_FALSE(QFile::exists(scratchAudio));
}

TEST(NarrateIfReady, VoicesAndPacesOnlyWhenEverythingIsThere)
{
    ElevenLabsFake fake;
    speakBursts(fake);
    {
        VoiceModel model;
        model->setAutoVoice(false);
        seam(*model).setScript(narratedScript({first}));
        // The label serves as a witness: it changes when a run begins, so the old text shows that
        // none did.
        seam(*model).setProgressLabel(QStringLiteral("Reading website…"));
        awaitResult(model->narrateIfReady({}));
        EXPECT_EQ(model->progressLabel(), QStringLiteral("Reading website…"));
        EXPECT_TRUE(fake.requests("POST", speechPath).empty());
    }
    {
        VoiceModel model(speechWithKey(std::nullopt));
        seam(*model).setScript(narratedScript({first}));
        seam(*model).setProgressLabel(QStringLiteral("Reading website…"));
        awaitResult(model->narrateIfReady({}));
        EXPECT_EQ(model->progressLabel(), QStringLiteral("Reading website…"));
        // Unlike with generateVoice, a missing key is no failure here.
        EXPECT_EQ(model->voiceState(), VoiceState::idle());
    }
    VoiceModel model;
    // Three steps of 4.0 s make 12 s for about 3 s of speech, which leaves clear room for the
    // script to get shorter.
    const DemoScript script = narratedScript({first, second, third}, 4.0);
    seam(*model).setScript(script);
    seam(*model).setProgressLabel(QStringLiteral("Reading website…"));
    const auto undoSteps = model->history().undoCount();
    awaitResult(model->narrateIfReady({}));
    EXPECT_EQ(model->progressLabel(), QStringLiteral("Recording voiceover…"));
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    EXPECT_EQ(model->currentVoice().size(), 3u);
    // Neither the clips nor the new timing add an undo step.
    EXPECT_EQ(model->history().undoCount(), undoSteps);
    // Four-second scenes around one-second lines come out shorter.
    EXPECT_LT(model->script().totalDuration(), script.totalDuration());
    // The fake is shared by all three models, so this also shows that the first two sent nothing.
    EXPECT_EQ(fake.requests("POST", speechPath).size(), 1u);
}

TEST(NarrateIfReady, FailedRunStillFitsTheStepsToTheClipsThatExist)
{
    ElevenLabsFake fake;
    fake.server().on("POST", speechPath, ElevenLabsFake::error(500, "internal", "Something went wrong."));
    VoiceModel model;
    DemoScript script = narratedScript({first, second}, 1.0);
    seam(*model).setScript(script);
    // The only line is voiced and runs 0.15 s past the end of the video with its gap.
    seam(*model).setVoice({{script.steps[0].id, currentClip(script.steps[0], 2.0)}});
    // The second line is pending and its request gets the 500; the first already has its clip and
    // is not part of the run.
    awaitResult(model->narrateIfReady({}));
    EXPECT_EQ(model->voiceState().kind, VoiceState::Kind::failed);
    // The first step grows from 1.0 to 1.2 s and the total from 2.0 to 2.2 s, which covers the
    // 2.15 s that the clip and its gap need. The second step has no clip and keeps its length
    // exactly.
    EXPECT_NEAR(model->script().steps[0].duration, 1.2, 1e-9);
    EXPECT_EQ(model->script().steps[1].duration, 1.0);
    // The zooms follow the steps, so they must match the script after the fitting and not before
    // it.
    EXPECT_EQ(model->regions(), SampleProject::zoomRegions(model->script(), {}));
}
