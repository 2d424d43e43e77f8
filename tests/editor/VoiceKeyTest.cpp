#include "VoiceFixture.h"

#include "model/Keychain.h"
#include "platform/secrets/SecretServiceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kestrava;
using namespace kestrava::test;

namespace {

const QString account = QStringLiteral("elevenlabs-api-key");

// What the Secret Service itself holds, past the Keychain's kept values.
SecretLookup stored()
{
    return SecretServiceStore(Keychain::service).lookup(account);
}

// An environment variable set or removed for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value)
        : name_(name)
    {
        if (const char* before = std::getenv(name))
            before_ = before;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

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
    const ScopedVariable shared("KESTRAVA_ISOLATED", std::nullopt);
    const ScopedVariable environment("ELEVENLABS_API_KEY", std::nullopt);
    ASSERT_TRUE(Keychain::set(std::nullopt, account));
    ElevenLabsFake fake;
    fake.setVoicePages({nlohmann::json::array(
        {{{"voice_id", "aria"}, {"name", "Aria"}, {"category", "premade"}, {"labels", nlohmann::json::object()}}})});
    KeyedModel model;
    model->setHasVoiceKey(false);
    model->setVoiceID(QStringLiteral("chosen"));
    model->setVoiceModel(QStringLiteral("eleven_v3"));

    // A new key: stored trimmed, the voice and model start over, the list reloads.
    ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("  ") + ElevenLabsFake::key + QStringLiteral("\n")));
    EXPECT_EQ(stored().text, QString::fromLatin1(ElevenLabsFake::key));
    EXPECT_TRUE(model->hasVoiceKey());
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_multilingual_v2"));
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(model->voiceListState(), VoiceListState::loaded());
    EXPECT_EQ(model->voiceID(), QStringLiteral("aria")) << "the suggested voice";

    // The same key again keeps the choices but still reloads.
    model->setVoiceModel(QStringLiteral("eleven_v3"));
    ASSERT_TRUE(model->saveVoiceKey(QString::fromLatin1(ElevenLabsFake::key)));
    EXPECT_TRUE(model->voices().empty());
    EXPECT_EQ(model->voiceID(), QStringLiteral("aria"));
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_v3"));
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(fake.requests("GET", "/v2/voices").size(), 2u);

    // A changed key resets both choices.
    ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("sk_other")));
    EXPECT_EQ(stored().text, QStringLiteral("sk_other"));
    EXPECT_EQ(model->voiceID(), QString());
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_multilingual_v2"));
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(model->voiceListState(), VoiceListState::failed(QStringLiteral("ElevenLabs request failed: Invalid API key")));

    // An empty key deletes the item; a key from the environment still counts.
    {
        const ScopedVariable supplied("ELEVENLABS_API_KEY", std::string(ElevenLabsFake::key));
        ASSERT_TRUE(model->saveVoiceKey(QStringLiteral("   ")));
        EXPECT_EQ(stored().status, SecretLookup::Status::absent);
        EXPECT_TRUE(model->hasVoiceKey());
        ASSERT_TRUE(model.reloaded());
    }
    ASSERT_TRUE(model->saveVoiceKey(QString()));
    EXPECT_FALSE(model->hasVoiceKey());
    ASSERT_TRUE(model.reloaded());
    EXPECT_EQ(model->voiceListState(), VoiceListState::idle());
}

TEST(SaveVoiceKey, AnIsolatedSessionNeverTouchesTheStore)
{
    const ScopedVariable environment("ELEVENLABS_API_KEY", std::nullopt);
    ASSERT_TRUE(SecretServiceStore(Keychain::service).store(account, QStringLiteral("sk_before")));
    const ScopedVariable shared("KESTRAVA_ISOLATED", std::string("1"));
    KeyedModel model;
    model->setVoiceID(QStringLiteral("chosen"));
    EXPECT_FALSE(model->saveVoiceKey(QStringLiteral("sk_after")));
    EXPECT_FALSE(model->saveVoiceKey(QString()));
    EXPECT_EQ(stored().text, QStringLiteral("sk_before"));
    EXPECT_EQ(model->voiceID(), QStringLiteral("chosen"));
    EXPECT_EQ(model->voiceListState(), VoiceListState::idle());
    ASSERT_TRUE(SecretServiceStore(Keychain::service).remove(account));
}
