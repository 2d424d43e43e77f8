/*
 * Checks saving, replacing and deleting the voice key in the secret store, and what this does to
 * the model's choices and voice list. saveVoiceKey stores or deletes the key and starts a reload
 * itself, so a test waits in reloaded() before it reads the loaded list. The store and the process
 * environment are shared state, so each test sets the variables and the stored item it depends on
 * before it builds the model.
 */
#include "VoiceFixture.h"

#include "fakes/WireText.h"
#include "support/VoiceKeyring.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A model on the program's own key source: the environment, else the Secret Service.
struct KeyedModel : VoiceModel {
    KeyedModel()
        : VoiceModel(SpeechClient::elevenLabs())
    {
    }

    bool reloaded() const
    {
        return eventually([this] { return model->voiceListState().kind != VoiceListState::Kind::loading; });
    }
};

} // namespace

TEST(SaveVoiceKey, SavesChangesAndDeletesTheStoredKey)
{
    const ScopedEnvironment shared("KESTRAVA_ISOLATED", std::nullopt);
    // The environment comes before the store, so a key set there would hide the one being tested.
    const ScopedEnvironment environment("ELEVENLABS_API_KEY", std::nullopt);
    ASSERT_TRUE(Keychain::set(std::nullopt, voiceKeyAccount));
    ElevenLabsFake fake;
    fake.setVoicePages({nlohmann::json::array(
        {{{"voice_id", "aria"}, {"name", "Aria"}, {"category", "premade"}, {"labels", nlohmann::json::object()}}})});
    KeyedModel model;
    // The base fixture sets the flag to true; cleared here, it shows that the save turns it on.
    model->setHasVoiceKey(false);
    model->setVoiceID(QStringLiteral("chosen"));
    model->setVoiceModel(QStringLiteral("eleven_v3"));

    // A new key: stored trimmed, the voice and model start over, the list reloads.
    ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("  ") + ElevenLabsFake::key + QStringLiteral("\n")));
    EXPECT_EQ(storedVoiceKey().text, QString::fromLatin1(ElevenLabsFake::key));
    EXPECT_TRUE(model->hasVoiceKey());
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_multilingual_v2"));
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(model->voiceListState(), VoiceListState::loaded());
    EXPECT_EQ(model->voiceID(), QStringLiteral("aria")) << "the suggested voice";

    // The same key again keeps the choices but still reloads.
    model->setVoiceModel(QStringLiteral("eleven_v3"));
    ASSERT_TRUE(model->saveVoiceKey(QString::fromLatin1(ElevenLabsFake::key)));
    // The old list is cleared at once, while the choices stay as they are.
    EXPECT_TRUE(model->voices().empty());
    EXPECT_EQ(model->voiceID(), QStringLiteral("aria"));
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_v3"));
    ASSERT_TRUE(model.reloaded());
    // One request for each save so far: the unchanged key reloads as well.
    EXPECT_EQ(fake.requests("GET", "/v2/voices").size(), 2u);

    // A changed key resets both choices.
    ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("sk_other")));
    // The key is stored without waiting for the service to accept it; the refusal shows up in the
    // list state afterwards.
    EXPECT_EQ(storedVoiceKey().text, QStringLiteral("sk_other"));
    EXPECT_EQ(model->voiceID(), QString());
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_multilingual_v2"));
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(model->voiceListState(), VoiceListState::failed(QStringLiteral("ElevenLabs request failed: Invalid API key")));

    // An empty key deletes the item; a key from the environment still counts.
    {
        // The spaces are trimmed to nothing, which deletes the item. The wait stays inside this
        // block so that the load ends while the environment still supplies the key.
        const ScopedEnvironment supplied("ELEVENLABS_API_KEY", std::string(ElevenLabsFake::key));
        ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("   ")));
        EXPECT_EQ(storedVoiceKey().status, SecretLookup::Status::absent);
        EXPECT_TRUE(model->hasVoiceKey());
        ASSERT_TRUE(model.reloaded());
    }
    ASSERT_TRUE(model->saveVoiceKey(QString()));
    EXPECT_FALSE(model->hasVoiceKey());
    ASSERT_TRUE(model.reloaded());
    // With neither source left the list goes idle and not failed.
    EXPECT_EQ(model->voiceListState(), VoiceListState::idle());
}

TEST(SaveVoiceKey, AnIsolatedSessionNeverTouchesTheStore)
{
    const ScopedEnvironment environment("ELEVENLABS_API_KEY", std::nullopt);
    // Written directly to the store and before the session is isolated, because a save through the
    // model is refused once the variable is set.
    ASSERT_TRUE(SecretServiceStore(Keychain::service).store(voiceKeyAccount, QStringLiteral("sk_before")));
    const ScopedEnvironment shared("KESTRAVA_ISOLATED", std::string("1"));
    KeyedModel model;
    model->setVoiceID(QStringLiteral("chosen"));
    EXPECT_FALSE(model->saveVoiceKey(QStringLiteral("sk_after")));
    EXPECT_FALSE(model->saveVoiceKey(QString()));
    // Both the change and the deletion were refused without a trace: the stored item, the voice
    // choice and the list state are as before.
    EXPECT_EQ(storedVoiceKey().text, QStringLiteral("sk_before"));
    EXPECT_EQ(model->voiceID(), QStringLiteral("chosen"));
    EXPECT_EQ(model->voiceListState(), VoiceListState::idle());
    // The item would outlive the test, so it is removed by hand, again without going through the
    // model.
    ASSERT_TRUE(SecretServiceStore(Keychain::service).remove(voiceKeyAccount));
}
