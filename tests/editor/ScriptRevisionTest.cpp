// "Edit with AI" against the hosted service's and a provider's loopback fakes, re-voicing at the ElevenLabs fake.

#include "VoiceFixture.h"
#include "ai/AITesting.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/Keychain.h"
#include "platform/secrets/MemorySecretStore.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Voicing requests arrive at this path, and spoken() filters the fake's log by it.
const std::string speechPath = std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps";

// Three narrated scenes of 2.5 s, each voiced, over a recording, with the hosted source signed in.
class AIRevision : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is swapped before the key is set, otherwise the key would be written to
        // whichever store was in use.
        Keychain::useStore(std::make_shared<MemorySecretStore>());
        Keychain::set(QString::fromLatin1(OpenAICompatibleFake::key), plannerAccount(PlannerSource::openAI));
        eleven.setSpeech(ElevenLabsFake::defaultVoice, mp3File(sineTone(1.0, 44100, 2), 44100), 1.0);
        script = narratedScript({QStringLiteral("Open the page."), QStringLiteral("Fill the form."),
            QStringLiteral("Send it off.")});
        script.steps[1].caption = QStringLiteral("The form");
        seam(*model).setScript(script);
        VoiceClips clips;
        // Each clip is made from its scene's present line, so a scene needs voicing again only
        // when a revision changes its narration.
        for (const DemoStep& step : script.steps)
            clips.emplace(step.id, currentClip(step));
        seam(*model).setVoice(clips);
        Recording take;
        take.rawURL = QUrl::fromLocalFile(QStringLiteral("/elsewhere/take.mp4"));
        // Three scenes of 2.5 s give a take of 7.5 s, the same length as the script. It starts
        // without slices, which appear only after a revision changes a scene's length.
        take.duration = script.totalDuration();
        take.viewport = {1440, 810};
        seam(*model).setRecording(take);
        model.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        model->setPlannerSource(PlannerSource::kestrava);
    }

    // Keychain is reached through static calls, so the in-memory store would otherwise stay in use
    // after the test.
    void TearDown() override { Keychain::useStore(nullptr); }

    // Sends `instruction` and waits until the revision has ended.
    void revise(const QString& instruction)
    {
        model->setRevisionPrompt(instruction);
        model->reviseVideo();
        // A failed ASSERT_TRUE returns from this helper only, so the calling test still goes on to
        // its own checks.
        ASSERT_TRUE(eventually([&] { return !model->revisionActive(); }));
    }

    // Reads the lines back from the requests the fake received, so an empty result means nothing
    // was sent for voicing.
    std::vector<std::string> spoken() const
    {
        std::vector<std::string> texts;
        for (const RecordedRequest& request : eleven.requests("POST", speechPath))
            texts.push_back(nlohmann::json::parse(request.body).at("text").get<std::string>());
        return texts;
    }

    // Members are destroyed in reverse order, so the model goes away before the fakes it talks to.
    // Keep the fakes declared above it.
    HostedServiceFake hosted;
    OpenAICompatibleFake provider{OpenAICompatibleFake::Flavour::openAI};
    ElevenLabsFake eleven;
    VoiceModel model;
    DemoScript script;
};

} // namespace

TEST_F(AIRevision, CaptionsAndANewLongerLineAreOneStepWithTheLineVoicedAgain)
{
    // The answer opens with prose, so the JSON has to be picked out of the text. Its scene numbers
    // count from 1: index 1 changes steps[0].
    hosted.setPlanAnswer(R"(Here you go: {"steps": [
        {"index": 1, "caption": "Start here"},
        {"index": 2, "narration": "Fill in the short form.", "duration": 3.5},
        {"index": 3, "caption": "Done"}]})");
    // The last scene is selected first, so the playhead check below shows a real move to the first
    // changed scene.
    seam(*model).setSelectedStepID(script.steps[2].id);
    revise(QStringLiteral("  Tighten the captions and say more about the form  "));

    EXPECT_EQ(model->planState(), PlanState::idle());
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Updated 3 scenes"));
    EXPECT_EQ(model->revisionPrompt(), QString());
    const auto& steps = model->script().steps;
    EXPECT_EQ(steps[0].caption, QStringLiteral("Start here"));
    EXPECT_EQ(steps[1].narration, QStringLiteral("Fill in the short form."));
    EXPECT_EQ(steps[1].duration, 3.5);
    EXPECT_EQ(steps[2].caption, QStringLiteral("Done"));

    // The request went to the hosted planner in the revise mode with the instruction trimmed.
    const auto plans = hosted.server().requests("POST", "/v1/plan");
    ASSERT_EQ(plans.size(), 1u);
    const nlohmann::json sent = nlohmann::json::parse(plans[0].body);
    EXPECT_EQ(sent.at("mode"), "revise");
    EXPECT_EQ(sent.at("scenario"), "Tighten the captions and say more about the form");

    // Only the changed line was voiced again, and the longer scene re-cut the recording.
    EXPECT_EQ(spoken(), std::vector<std::string>{"Fill in the short form."});
    ASSERT_TRUE(model->voice().contains(steps[1].id));
    EXPECT_EQ(model->voice().at(steps[1].id).text, QStringLiteral("Fill in the short form."));
    EXPECT_EQ(model->voice().size(), 3u);
    ASSERT_TRUE(model->recording());
    ASSERT_EQ(model->recording()->slices.size(), 3u);
    // Scene 2 now lasts 3.5 s but still covers 2.5 s of the take. The third slice starts at 2.5 +
    // 2.5 = 5.0, so `start` counts recorded time; in the edited video that scene begins at 6.0.
    EXPECT_EQ(model->recording()->slices[1].duration, 3.5);
    EXPECT_EQ(model->recording()->slices[1].length, 2.5);
    EXPECT_EQ(model->recording()->slices[2].start, 5.0);

    // The playhead sits in the first changed scene.
    EXPECT_NEAR(model->playhead(), 0.95, 1e-9);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Edit with AI"));
    // A single undo brings back the whole script and the uncut recording, so the three scene edits
    // and the re-cut share one history step.
    model->performHistory(false);
    EXPECT_EQ(model->script(), script);
    EXPECT_TRUE(model->recording()->slices.empty());
}

TEST_F(AIRevision, AnswersThatCannotApplyChangeNothing)
{
    const QString unread = QStringLiteral("Could not read the generated plan. ");
    // With three scenes, index 4 matches none. Zoom 5 lies outside the range of 1 to 4. The last
    // answer is well formed but repeats the caption that SetUp gave scene 2, so it would change
    // nothing.
    const std::vector<std::pair<std::string, QString>> cases{
        {R"({"steps": [{"index": 4, "caption": "Nowhere"}]})",
            unread + QStringLiteral("The scene numbers didn’t match. No changes were made.")},
        {R"({"steps": [{"index": 2, "zoom": 5}]})", unread + QStringLiteral("Zoom must stay between 1× and 4×.")},
        {R"({"steps": [{"index": 2, "caption": "The form"}]})", unread + QStringLiteral("Try a more specific edit.")},
    };
    model->setPlannerSource(PlannerSource::openAI);
    for (const auto& [answer, sentence] : cases) {
        SCOPED_TRACE(answer);
        provider.reply(OpenAICompatibleFake::completion(answer));
        revise(QStringLiteral("Change scene two"));
        EXPECT_EQ(model->planState(), PlanState::failed(sentence));
        EXPECT_EQ(model->script(), script);
        EXPECT_FALSE(model->history().canUndo());
        // The instruction stays in the prompt after a failure, whereas a successful revision
        // empties it.
        EXPECT_EQ(model->revisionPrompt(), QStringLiteral("Change scene two"));
        EXPECT_FALSE(model->revisionNotice());
        EXPECT_FALSE(model->scriptLocked());
    }
    // One request for each case shows that an answer which can't be applied is not asked for
    // again.
    EXPECT_EQ(provider.chatRequests().size(), cases.size());
    EXPECT_TRUE(spoken().empty());
}

TEST_F(AIRevision, AZoomAboveOneTurnsZoomingOnAndRepeatingItIsAlreadyInPlace)
{
    // Zooming is switched off first, so the check below can only pass if the revision itself turns
    // it on.
    model->editSettings([](VudovaSettings& settings) { settings.zoomEnabled = false; });
    hosted.setPlanAnswer(R"({"steps": [{"index": 2, "zoom": 2}]})");
    revise(QStringLiteral("Zoom into the form"));
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Updated one scene"));
    EXPECT_TRUE(model->settings().zoomEnabled);
    const auto ofScene = [&](const ZoomRegion& region) { return region.stepID == script.steps[1].id; };
    const auto zoomed = std::find_if(model->regions().begin(), model->regions().end(), ofScene);
    ASSERT_NE(zoomed, model->regions().end());
    EXPECT_EQ(zoomed->scale, 2.0);
    // Scene 2 starts at 2.5 s, so the playhead lands at 3.45 s, as far into the changed scene as
    // in the caption test above.
    EXPECT_NEAR(model->playhead(), 2.5 + 0.95, 1e-9);
    EXPECT_TRUE(model->recording()->slices.empty()) << "the scene lengths did not change";
    EXPECT_TRUE(spoken().empty());
    // The new region and the switch are undone together: both changes make up one history step.
    EXPECT_EQ(model->history().undoCount(), 1u);

    // The fake still gives the same answer. The region already has scale 2, so nothing differs,
    // the revision ends as failed and no history step is added.
    revise(QStringLiteral("Zoom into the form"));
    EXPECT_EQ(model->planState(),
        PlanState::failed(QStringLiteral("Could not read the generated plan. This edit is already in place.")));
    EXPECT_EQ(model->history().undoCount(), 1u);

    // Zoom 1 takes the region away and leaves the switch alone.
    model->editSettings([](VudovaSettings& settings) { settings.zoomEnabled = false; });
    // Zoom 1 means no magnification, so it is applied by removing the scene's region, not by
    // storing one at scale 1.
    hosted.setPlanAnswer(R"({"steps": [{"index": 2, "zoom": 1}]})");
    revise(QStringLiteral("No zoom there"));
    EXPECT_TRUE(std::none_of(model->regions().begin(), model->regions().end(), ofScene));
    EXPECT_FALSE(model->settings().zoomEnabled);
}

TEST_F(AIRevision, AnAnswerForAScriptThatChangedMeanwhileIsDropped)
{
    hosted.setPlanAnswer(R"({"steps": [{"index": 1, "caption": "Late"}]})");
    model->setRevisionPrompt(QStringLiteral("New first caption"));
    model->reviseVideo();
    ASSERT_TRUE(model->revisionActive());
    // The edit follows with no wait after reviseVideo, so it is in place before the answer is
    // handled. The revision must then notice that the script is no longer the one it sent.
    DemoScript edited = script;
    edited.steps[2].caption = QStringLiteral("Typed meanwhile");
    seam(*model).setScript(edited);
    ASSERT_TRUE(eventually([&] { return !model->revisionActive(); }));
    // The typed caption survives and the late one is missing: the answer is dropped whole, even
    // though it concerns another scene.
    EXPECT_EQ(model->script(), edited);
    EXPECT_EQ(model->planState(),
        PlanState::failed(QStringLiteral("The script changed while the AI was editing it, so nothing was applied.")));
    EXPECT_FALSE(model->history().canUndo());
    EXPECT_EQ(model->revisionPrompt(), QStringLiteral("New first caption"));
}

TEST_F(AIRevision, WhatStartsNothingAndAStopBeforeTheAnswer)
{
    hosted.setPlanAnswer(R"({"steps": [{"index": 1, "caption": "Never"}]})");
    // The prompt holds only spaces and a line break, which trimming reduces to nothing, so no
    // revision starts.
    model->setRevisionPrompt(QStringLiteral(" \n "));
    model->reviseVideo();
    EXPECT_FALSE(model->revisionActive());

    model->setRevisionPrompt(QStringLiteral("Shorter captions"));
    // The built-in planner can't take a revision, so the call opens the planner settings instead
    // of starting one.
    model->setPlannerSource(PlannerSource::builtIn);
    model->reviseVideo();
    EXPECT_TRUE(model->showPlannerSettings());
    EXPECT_FALSE(model->revisionActive());

    // The settings panel is closed again so that the next checks can tell the two refusals apart:
    // a signed-out hosted source opens the account panel and leaves this one shut.
    model->setShowPlannerSettings(false);
    model->setPlannerSource(PlannerSource::kestrava);
    model.account->signedIn.reset();
    model->reviseVideo();
    EXPECT_TRUE(model->showAccount());
    EXPECT_FALSE(model->showPlannerSettings());
    EXPECT_FALSE(model->revisionActive());

    model.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
    model->reviseVideo();
    ASSERT_TRUE(model->revisionActive());
    EXPECT_EQ(model->planState(), PlanState::planning());
    EXPECT_TRUE(model->scriptLocked());
    model->stopRevision();
    // stopRevision only asks for the stop, so the end has to be awaited. A stopped revision goes
    // back to idle and is not reported as a failure.
    ASSERT_TRUE(eventually([&] { return !model->revisionActive(); }));
    EXPECT_EQ(model->planState(), PlanState::idle());
    EXPECT_EQ(model->script(), script);
    EXPECT_FALSE(model->history().canUndo());
}
