// The program's key access on the Secret Service of a private keyring (tests/support/with-keyring.sh).

#include "model/StoredKeys.h"

#include "fakes/WireText.h"
#include "model/Keychain.h"
#include "platform/secrets/MemorySecretStore.h"
#include "platform/secrets/SecretServiceStore.h"

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::ScopedEnvironment;

namespace {

const QString voice = QStringLiteral("elevenlabs-api-key");
const QString planner = QStringLiteral("openAI-api-key");
const QString session = QStringLiteral("session-v1");

// A voice key and a provider key in the keyring, and no session token; nothing kept by the Keychain.
struct StoredKeysTest : testing::Test {
    SecretServiceStore service{Keychain::service};

    StoredKeysTest()
    {
        Keychain::useStore(nullptr);
        EXPECT_TRUE(service.store(voice, QStringLiteral("sk_voice")));
        EXPECT_TRUE(service.store(planner, QStringLiteral("sk_planner")));
    }
    ~StoredKeysTest() override
    {
        Keychain::useStore(nullptr);
        for (const QString& account : {voice, planner, session})
            service.remove(account);
    }
};

} // namespace

TEST_F(StoredKeysTest, OutsideAnIsolatedRunTheKeysAreTheKeyrings)
{
    const ScopedEnvironment shared("KESTRAVA_ISOLATED", std::nullopt);
    StoredKeys::readAhead({voice, planner}).waitForFinished();
    EXPECT_EQ(StoredKeys::known(voice), QStringLiteral("sk_voice"));
    EXPECT_EQ(StoredKeys::get(planner), QStringLiteral("sk_planner"));
    EXPECT_TRUE(StoredKeys::set(QStringLiteral("sk_changed"), planner));
    EXPECT_EQ(service.lookup(planner).text, QStringLiteral("sk_changed"));
    EXPECT_TRUE(StoredKeys::set(std::nullopt, voice));
    EXPECT_EQ(service.lookup(voice).status, SecretLookup::Status::absent);

    // The hosted account's token, through the same keys.
    const std::shared_ptr<SecretStore> tokens = StoredKeys::asSecretStore();
    EXPECT_EQ(tokens->lookup(session).status, SecretLookup::Status::absent);
    EXPECT_TRUE(tokens->store(session, QStringLiteral("kst_token")));
    EXPECT_EQ(service.lookup(session).text, QStringLiteral("kst_token"));
    EXPECT_EQ(tokens->lookup(session).text, QStringLiteral("kst_token"));
    EXPECT_TRUE(tokens->remove(session));
    EXPECT_EQ(service.lookup(session).status, SecretLookup::Status::absent);
}

TEST_F(StoredKeysTest, AnIsolatedRunNeitherReadsNorWritesTheKeyring)
{
    const ScopedEnvironment shared("KESTRAVA_ISOLATED", std::string("1"));
    StoredKeys::readAhead({voice, planner}).waitForFinished();
    EXPECT_EQ(StoredKeys::known(voice), std::nullopt);
    EXPECT_EQ(StoredKeys::get(voice), std::nullopt);
    EXPECT_EQ(StoredKeys::get(planner), std::nullopt);
    EXPECT_FALSE(StoredKeys::set(QStringLiteral("sk_changed"), planner));
    EXPECT_FALSE(StoredKeys::set(std::nullopt, voice));
    const std::shared_ptr<SecretStore> tokens = StoredKeys::asSecretStore();
    EXPECT_EQ(tokens->lookup(voice).status, SecretLookup::Status::unavailable);
    EXPECT_FALSE(tokens->store(session, QStringLiteral("kst_token")));
    EXPECT_FALSE(tokens->remove(voice));

    EXPECT_EQ(service.lookup(voice).text, QStringLiteral("sk_voice"));
    EXPECT_EQ(service.lookup(planner).text, QStringLiteral("sk_planner"));
    EXPECT_EQ(service.lookup(session).status, SecretLookup::Status::absent);
    // The Keychain was never asked: it keeps nothing.
    EXPECT_EQ(Keychain::known(voice), std::nullopt);
    EXPECT_EQ(Keychain::known(planner), std::nullopt);
}

TEST_F(StoredKeysTest, AStoreATestPutsInPlaceServesAnIsolatedRun)
{
    const ScopedEnvironment shared("KESTRAVA_ISOLATED", std::string("1"));
    const auto memory = std::make_shared<MemorySecretStore>();
    ASSERT_TRUE(memory->store(planner, QStringLiteral("sk_memory")));
    Keychain::useStore(memory);
    EXPECT_EQ(StoredKeys::get(planner), QStringLiteral("sk_memory"));
    EXPECT_TRUE(StoredKeys::set(QStringLiteral("sk_changed"), planner));
    EXPECT_EQ(memory->lookup(planner).text, QStringLiteral("sk_changed"));
    EXPECT_EQ(service.lookup(planner).text, QStringLiteral("sk_planner"));
}
