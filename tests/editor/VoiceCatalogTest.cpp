/*
 * Checks what a load of the voice list does to the model: the voices and speech models it holds,
 * the chosen voice and model, the notice and the list state. The helpers build the service's JSON
 * answers, which the tests hand to the fake before a load starts. reload() then starts the load
 * and waits for its end, after which the model is compared with the expected result. Lists that
 * must exist before a load are put in through the seam, without a request.
 */
#include "VoiceFixture.h"
#include "speech/VoiceSynthesizer.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;

namespace {

json voiceItem(const std::string& id, const std::string& category = "premade")
{
    return {{"voice_id", id}, {"name", "Voice " + id}, {"category", category}, {"labels", json::object()}};
}

// A complete answer on its own: has_more is false and the next token null, so a client that
// follows pages stops here. The argument must be a JSON array, as its size becomes the total.
json voicePage(const json& voices)
{
    return {{"voices", voices}, {"has_more", false}, {"total_count", voices.size()}, {"next_page_token", nullptr}};
}

json speechModels(const std::vector<std::string>& ids)
{
    // Starting from an explicit array keeps an empty list as [] in the answer; a default json
    // value would be null.
    json models = json::array();
    for (const std::string& id : ids)
        models.push_back({{"model_id", id}, {"name", "Model " + id}, {"can_do_text_to_speech", true}});
    return models;
}

// Loads the voice list as the windows do and waits until the load has ended.
void reload(VudovaModel& model)
{
    model.reloadVoices();
    // A failed ASSERT leaves just this helper and not the calling test, whose later checks still
    // run.
    ASSERT_TRUE(eventually([&] { return model.voiceListState().kind != VoiceListState::Kind::loading; }));
}

// Keeps the model's order, so a comparison covers the order as well as the content.
QStringList voiceIDs(const VudovaModel& model)
{
    QStringList ids;
    for (const Voice& voice : model.voices())
        ids << voice.id;
    return ids;
}

} // namespace

TEST(LoadVoices, RepairsChoicesAndFallsBackToTheCommonModels)
{
    // The choices set before the load and what they must be after it. With automatic on, the load
    // may suggest a voice when the chosen one is gone.
    struct Case {
        const char* name;
        std::optional<json> models; // none: the catalogue request fails
        std::vector<json> voices;
        QString voiceID, voiceModel;
        bool automatic;
        QString expectedVoice, expectedModel;
        bool notice;
        VoiceListState state;
    };
    const QString aria = QStringLiteral("aria");
    // In the two notice cases the presets stand in for the catalogue: custom_model is then
    // cleared, while eleven_flash_v2_5 stays. With a voice that is gone, the load picks aria
    // although mine comes first in the list, and picks nothing when the automatic voice is off. An
    // account with no voices counts as a failed list and empties the choice even with the
    // automatic voice on.
    const std::vector<Case> cases{
        {"catalogue and choices kept", speechModels({"eleven_v3"}), {voiceItem("aria")}, aria, QStringLiteral("eleven_v3"),
            true, aria, QStringLiteral("eleven_v3"), false, VoiceListState::loaded()},
        {"catalogue fails", std::nullopt, {voiceItem("aria")}, aria, QStringLiteral("custom_model"), true, aria, QString(),
            true, VoiceListState::loaded()},
        {"empty catalogue", speechModels({}), {voiceItem("aria")}, aria, QStringLiteral("eleven_flash_v2_5"), true, aria,
            QStringLiteral("eleven_flash_v2_5"), true, VoiceListState::loaded()},
        {"gone voice, suggested", speechModels({"eleven_v3"}), {voiceItem("mine", "cloned"), voiceItem("aria")},
            QStringLiteral("gone"), QStringLiteral("eleven_v3"), true, aria, QStringLiteral("eleven_v3"), false,
            VoiceListState::loaded()},
        {"gone voice, automatic voice off", speechModels({"eleven_v3"}), {voiceItem("aria")}, QStringLiteral("gone"),
            QStringLiteral("eleven_v3"), false, QString(), QStringLiteral("eleven_v3"), false, VoiceListState::loaded()},
        {"no voices", speechModels({"eleven_v3"}), {}, aria, QStringLiteral("eleven_v3"), true, QString(),
            QStringLiteral("eleven_v3"), false,
            VoiceListState::failed(QStringLiteral("This ElevenLabs account has no voices to speak with."))},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // New for each case, since answers set for one case would otherwise still be there in the
        // next.
        ElevenLabsFake fake;
        fake.setVoicePages({json(item.voices)});
        if (item.models)
            fake.setModels(*item.models);
        else
            fake.server().on("GET", "/v1/models", ElevenLabsFake::error(500, "internal", "Catalogue unavailable."));
        VoiceModel model;
        // The fixture fills in its own voice and model, so the case's choices are set over them
        // before the load.
        model->setAutoVoice(item.automatic);
        model->setVoiceID(item.voiceID);
        model->setVoiceModel(item.voiceModel);
        reload(*model);
        EXPECT_EQ(model->voiceListState(), item.state);
        EXPECT_EQ(model->voiceID(), item.expectedVoice);
        EXPECT_EQ(model->voiceModel(), item.expectedModel);
        EXPECT_EQ(model->voiceModelNotice().has_value(), item.notice);
        // An empty catalogue that arrived without an error is treated like one that failed.
        if (item.notice) {
            EXPECT_EQ(model->voiceModelNotice(), QStringLiteral("Couldn’t load the model catalog. Showing common models."));
            EXPECT_EQ(model->voiceModels(), VoiceSynthesizer::presets());
        }
        EXPECT_EQ(model->voices().size(), item.voices.size());
    }
}

TEST(LoadVoices, FailedListKeepsWhatWasLoadedAndNoKeyEmptiesIt)
{
    ElevenLabsFake fake;
    fake.setVoicePages({json::array({voiceItem("aria")})});
    fake.setModels(speechModels({"eleven_v3"}));
    {
        // A key exists but is not the one the fake accepts, so the load gets as far as a request
        // and fails there.
        VoiceModel model(speechWithKey(QStringLiteral("sk_revoked")));
        seam(*model).setVoices(
            {Voice{QStringLiteral("kept"), QStringLiteral("Kept"), QStringLiteral("premade"), {}, {}}});
        reload(*model);
        EXPECT_EQ(model->voiceListState(), VoiceListState::failed(QStringLiteral("ElevenLabs request failed: Invalid API key")));
        EXPECT_EQ(voiceIDs(*model), QStringList{QStringLiteral("kept")});
    }
    // Taken once the first model is gone, so the comparison at the end concerns the second model
    // alone.
    const std::size_t asked = fake.server().requests().size();
    VoiceModel model(speechWithKey(std::nullopt));
    seam(*model).setVoices({Voice{QStringLiteral("kept"), QStringLiteral("Kept"), QStringLiteral("premade"), {}, {}}});
    seam(*model).setVoiceModels(VoiceSynthesizer::presets());
    reload(*model);
    // Having no key is not an error: the state is idle and both lists are emptied, whereas a
    // refused key left the voices in place.
    EXPECT_EQ(model->voiceListState(), VoiceListState::idle());
    EXPECT_TRUE(model->voices().empty());
    EXPECT_TRUE(model->voiceModels().empty());
    EXPECT_EQ(fake.server().requests().size(), asked);
}

TEST(LoadVoices, ANewLoadReplacesARunningOneThatWouldEndLater)
{
    // The slow answer would bring either an old voice or an error, and neither may reach the
    // model.
    for (const bool earlierFails : {false, true}) {
        SCOPED_TRACE(earlierFails ? "earlier load fails" : "earlier load succeeds");
        ElevenLabsFake fake;
        // Each load reads the key once: the first load speaks with the first key.
        auto keys = std::make_shared<int>(0);
        SpeechClient client{[keys] { return std::optional(QStringLiteral("sk_load_%1").arg(++*keys)); },
            &VoiceSynthesizer::synthesize};
        // Atomic, so the count holds even when the handler runs on another thread than the test
        // body.
        std::atomic<int> asked{0};
        fake.server().on("GET", "/v2/voices", [&asked, earlierFails](const RecordedRequest& request) {
            ++asked;
            // Recognises the load by its key and not by arrival, so the order in which the
            // requests come in does not matter.
            if (request.header("xi-api-key") == "sk_load_1") {
                FakeResponse slow = earlierFails ? ElevenLabsFake::error(503, "busy", "Service busy.")
                                                 : FakeResponse::json(voicePage(json::array({voiceItem("old")})).dump());
                slow.delay = std::chrono::milliseconds(800);
                return slow;
            }
            return FakeResponse::json(voicePage(json::array({voiceItem("new")})).dump());
        });
        fake.server().on("GET", "/v1/models", FakeResponse::json(speechModels({"eleven_v3"}).dump()));
        VoiceModel model(client);
        // With no choice to keep, a load has to suggest a voice, so the final id shows whose
        // result was applied.
        model->setVoiceID(QString());
        // Not waited for: the second load must start while this one is running.
        model->reloadVoices();
        reload(*model);
        EXPECT_EQ(voiceIDs(*model), QStringList{QStringLiteral("new")});
        // Past the moment the first answer arrives: it changes nothing.
        QElapsedTimer waited;
        waited.start();
        // Waits for more than 1000 ms, against the 800 ms for which the first answer is held back.
        eventually([&waited] { return waited.elapsed() > 1000; });
        // At most two and not exactly two, because the replaced load may be ended before its
        // request goes out.
        EXPECT_LE(asked, 2);
        EXPECT_EQ(voiceIDs(*model), QStringList{QStringLiteral("new")});
        EXPECT_EQ(model->voiceID(), QStringLiteral("new"));
        EXPECT_EQ(model->voiceListState(), VoiceListState::loaded());
    }
}
