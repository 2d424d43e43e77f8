/*
 * Tests adding effects to a script from a typed instruction, from the request to the notice, undo
 * and cancellation. The fixture loads a four-step script into the model and keeps it as the
 * reference; a test queues replies on the fake, sends an instruction and compares the script,
 * notice and history with that reference. Requests run asynchronously, so tests wait for the plan
 * state to return to idle or process events themselves.
 */
#include "ModelFixture.h"
#include "ai/AITesting.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/Keychain.h"
#include "platform/secrets/MemorySecretStore.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

StepEffect badge(const QString& text)
{
    StepEffect effect;
    effect.text = text;
    return effect;
}

// {"steps": [{"effects": [badge × n]} per step].
std::string effectsAnswer(const std::vector<int>& counts)
{
    nlohmann::json steps = nlohmann::json::array();
    for (int count : counts) {
        nlohmann::json effects = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            effects.push_back({{"kind", "badge"}, {"text", "New " + std::to_string(i)}});
        // A count of 0 still adds an entry with an empty list, because entries belong to steps by
        // position; leaving it out would shift the later ones.
        steps.push_back({{"effects", effects}});
    }
    return nlohmann::json{{"steps", steps}}.dump();
}

// A web project of four scenes holding 3, 4, 0 and 0 effects, with the OpenAI source and its key.
class Effects : public ::testing::Test {
protected:
    // The key is stored before the planner source is chosen, so it is there when a request first
    // needs it. The 3 and 4 held effects leave one step with room for a single effect and one that
    // is full.
    void SetUp() override
    {
        Keychain::useStore(std::make_shared<MemorySecretStore>());
        Keychain::set(QString::fromLatin1(OpenAICompatibleFake::key), plannerAccount(PlannerSource::openAI));
        DemoScript script;
        script.url = QUrl(u"https://example.com/"_s);
        for (int held : {3, 4, 0, 0}) {
            DemoStep step = stepOf(StepAction::Wait{1}, 1);
            for (int i = 0; i < held; ++i)
                step.effects.push_back(badge(u"Old %1"_s.arg(i)));
            script.steps.push_back(step);
        }
        model->prepareFirstProject(script, {});
        model->setPlannerSource(PlannerSource::openAI);
        // Read back from the model instead of keeping the local script, so later comparisons
        // include whatever preparing the project did to it.
        before = model->script();
    }

    void TearDown() override { Keychain::useStore(nullptr); }

    // Sends `instruction` and waits for the request to end.
    void apply(const QString& instruction)
    {
        // The prompt has to be set first, since applyEffectPrompt takes no text. An instruction
        // refused on the spot also ends idle, so returning from here does not prove that anything
        // was sent.
        model->setEffectPrompt(instruction);
        model->applyEffectPrompt();
        EXPECT_TRUE(eventually([&] { return model->planState() == PlanState::idle(); }));
    }

    std::vector<std::size_t> counts() const
    {
        std::vector<std::size_t> out;
        for (const DemoStep& step : model->script().steps)
            out.push_back(step.effects.size());
        return out;
    }

    // Declared before the model, so it is destroyed after it and the server outlives the client
    // that talks to it.
    OpenAICompatibleFake fake{OpenAICompatibleFake::Flavour::openAI};
    ModelFixture model;
    DemoScript before;
};

} // namespace

TEST_F(Effects, AddsWhereThereIsRoomAndTakesExactlyThoseBack)
{
    fake.reply(OpenAICompatibleFake::completion(effectsAnswer({2, 2, 3, 0})));
    apply(u"  Badge every step \n"_s);

    // A step holds at most four effects. From 3, 4, 0 and 0 with 2, 2, 3 and 0 proposed, the first
    // step takes one, the second none and the third all three: four added in all.
    EXPECT_EQ(counts(), (std::vector<std::size_t>{4, 4, 3, 0}));
    EXPECT_EQ(model->effectNotice(), u"Added 4 effects."_s);
    EXPECT_EQ(model->selectedStepID(), before.steps[0].id);
    EXPECT_TRUE(model->effectPrompt().isEmpty());
    // Only the two steps that gained effects are backed up; the full one and the one without
    // proposals are not.
    EXPECT_EQ(model->beforeEffects().size(), 2u);
    EXPECT_EQ(model->history().undoName(), u"Add Effects"_s);
    EXPECT_NE(fake.lastChatBody().dump().find("Badge every step"), std::string::npos);

    // An effect added by hand on a backed-up scene goes with the rest of its list.
    seam(*model).editScript([](DemoScript& script) { script.steps[2].effects.push_back(StepEffect{}); });
    // Puts back the whole earlier list of a backed-up step instead of removing single effects.
    model->undoEffects();
    EXPECT_EQ(model->script(), before);
    EXPECT_EQ(model->history().undoName(), u"Remove Effects"_s);
    EXPECT_TRUE(model->beforeEffects().empty());
    EXPECT_FALSE(model->effectNotice());

    // With nothing backed up the step is still recorded and nothing changes.
    model->undoEffects();
    EXPECT_EQ(model->script(), before);
    EXPECT_EQ(model->history().undoName(), u"Remove Effects"_s);
}

TEST_F(Effects, TheNoticeCountsWhatWasAdded)
{
    struct Case {
        std::vector<int> proposed;
        QString notice;
        bool undoStep;
    };
    // The first row proposes one effect for an empty step. The second proposes two for the step
    // that already holds four, so nothing fits, no undo step is recorded and the prompt stays for
    // another try.
    const std::vector<Case> cases{
        {{0, 0, 1, 0}, u"Added one effect."_s, true},
        {{0, 2, 0, 0}, u"No effects added. Try a step with room for an effect."_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        seam(*model).setScript(before);
        // Resetting the script does not promise an empty history, and the first row leaves a step
        // behind. The state is therefore noted here and compared instead of being assumed empty.
        const bool couldUndo = model->history().canUndo();
        const auto undoName = model->history().undoName();
        fake.reply(OpenAICompatibleFake::completion(effectsAnswer(c.proposed)));
        apply(u"One badge"_s);
        EXPECT_EQ(model->effectNotice(), c.notice);
        EXPECT_EQ(model->effectPrompt().isEmpty(), c.undoStep);
        if (!c.undoStep) {
            EXPECT_EQ(model->history().canUndo(), couldUndo);
            EXPECT_EQ(model->history().undoName(), undoName);
        }
    }
}

TEST_F(Effects, NothingIsSentWithoutAnAIPlannerAndFailuresShowTheirSentence)
{
    struct Case {
        PlannerSource source;
        QString notice;
    };
    for (const Case& c : {Case{PlannerSource::builtIn, u"Choose an AI planner first."_s},
             Case{PlannerSource::kestrava, u"Sign in to Kestrava to use a hosted model."_s},
             Case{PlannerSource::gemini, u"Add your API key in planner settings."_s}}) {
        model->setPlannerSource(c.source);
        model->setEffectPrompt(u"Badge it"_s);
        model->applyEffectPrompt();
        // Checked without waiting, so the refusal has to be in place when applyEffectPrompt
        // returns.
        EXPECT_EQ(model->effectNotice(), c.notice);
        EXPECT_EQ(model->planState(), PlanState::idle());
    }
    EXPECT_TRUE(fake.chatRequests().empty());

    model->setPlannerSource(PlannerSource::openAI);
    fake.reply(OpenAICompatibleFake::error(500, "server_error", "The server had an error."));
    apply(u"Badge it"_s);
    ASSERT_TRUE(model->effectNotice());
    EXPECT_FALSE(model->effectNotice()->isEmpty());
    EXPECT_EQ(model->script(), before);
    EXPECT_FALSE(model->history().canUndo());
}

TEST_F(Effects, AStalledProviderIsStoppedAndTheGateOpensAtOnce)
{
    FakeResponse stalled = OpenAICompatibleFake::completion(effectsAnswer({1, 1, 1, 1}));
    stalled.delay = std::chrono::milliseconds(2500);
    fake.reply(stalled);
    model->setEffectPrompt(u"Badge it"_s);
    model->applyEffectPrompt();
    // Waits until the request has reached the server; otherwise the cancellation could come before
    // there was anything to stop.
    ASSERT_TRUE(eventually([&] { return fake.server().requests().size() == 1; }));
    EXPECT_TRUE(model->scriptLocked());

    model->cancelCreation();
    // No events are processed in between, so cancelling itself must open the gate and not the
    // reply or a later callback.
    EXPECT_FALSE(model->scriptLocked());
    EXPECT_EQ(model->planState(), PlanState::idle());
    // The late answer changes nothing.
    eventually([] { return false; }, 3000);
    // The wait of 3000 ms is longer than the 2500 ms delay, so an answer that was still being
    // listened to would have changed the script by now.
    EXPECT_EQ(model->script(), before);
    EXPECT_FALSE(model->history().canUndo());
}

TEST_F(Effects, AStoppedRequestLeavesTheGateToTheRequestStartedAfterIt)
{
    FakeResponse stalled = OpenAICompatibleFake::completion(effectsAnswer({1, 0, 0, 0}));
    stalled.delay = std::chrono::milliseconds(1500);
    // Queued twice, once for the request that is stopped and once for the one that follows.
    fake.reply(stalled);
    fake.reply(stalled);
    model->setEffectPrompt(u"Badge it"_s);
    model->applyEffectPrompt();
    ASSERT_TRUE(eventually([&] { return fake.server().requests().size() == 1; }));

    model->cancelCreation();
    model->applyEffectPrompt();
    // The first request's stop arrives while the second is out: it must not open the gate under it.
    QElapsedTimer waited;
    waited.start();
    // Checks the lock between short rounds of event processing, so even a brief opening is likely
    // to be caught. The 30-second limit turns a request that never ends into a failure below
    // instead of a hang.
    while (model->planState().kind == PlanState::Kind::editingEffects && waited.elapsed() < 30'000) {
        ASSERT_TRUE(model->scriptLocked());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(model->planState(), PlanState::idle());
    EXPECT_EQ(counts(), (std::vector<std::size_t>{4, 4, 0, 0}));
    EXPECT_EQ(model->effectNotice(), u"Added one effect."_s);
}
