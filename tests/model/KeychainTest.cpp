/*
 * Runs Keychain's static get and set first against the Secret Service and then against a
 * MemorySecretStore that counts lookups and can be switched off. The first two tests compare
 * Keychain with a separate SecretServiceStore on the same service name, so a value Keychain merely
 * remembers cannot pass for a stored one. The last test swaps the backend for the whole process
 * and has to swap it out again at its end.
 */
#include "model/Keychain.h"

#include "platform/secrets/MemorySecretStore.h"
#include "platform/secrets/SecretServiceStore.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// What the Secret Service itself holds, past the Keychain's kept values.
SecretLookup stored(const QString& account)
{
    return SecretServiceStore(Keychain::service).lookup(account);
}

} // namespace

TEST(Keychain, WritesReadsAndDeletesSecretServiceItems)
{
    const QString account = QStringLiteral("elevenlabs-api-key");
    EXPECT_EQ(Keychain::get(account), std::nullopt);
    // Clearing an account that holds nothing succeeds, whether the value is nullopt or an empty
    // string.
    EXPECT_TRUE(Keychain::set(std::nullopt, account));
    EXPECT_TRUE(Keychain::set(QString(), account));

    EXPECT_TRUE(Keychain::set(QStringLiteral("sk-first"), account));
    EXPECT_EQ(Keychain::get(account), QStringLiteral("sk-first"));
    EXPECT_TRUE(Keychain::set(QStringLiteral("sk-second"), account));
    EXPECT_EQ(Keychain::get(account), QStringLiteral("sk-second"));
    EXPECT_EQ(stored(account).text, QStringLiteral("sk-second"));

    EXPECT_TRUE(Keychain::set(QString(), account));
    EXPECT_EQ(Keychain::get(account), std::nullopt);
    EXPECT_EQ(stored(account).status, SecretLookup::Status::absent);
}

TEST(Keychain, AnItemStoredBeforeStartIsReadFromTheService)
{
    // Written around Keychain, so no earlier set can have left it a value to answer from.
    ASSERT_TRUE(SecretServiceStore(Keychain::service).store(QStringLiteral("session-v1"), QStringLiteral("tok")));
    EXPECT_EQ(Keychain::get(QStringLiteral("session-v1")), QStringLiteral("tok"));
    EXPECT_TRUE(Keychain::set(std::nullopt, QStringLiteral("session-v1")));
}

TEST(Keychain, KeepsWhatItReadAndNeverKeepsAnUnansweredLookup)
{
    const auto store = std::make_shared<MemorySecretStore>();
    Keychain::useStore(store);
    ASSERT_TRUE(store->store(QStringLiteral("openai-key"), QStringLiteral("sk-1")));

    EXPECT_EQ(Keychain::get(QStringLiteral("openai-key")), QStringLiteral("sk-1"));
    EXPECT_EQ(Keychain::get(QStringLiteral("openai-key")), QStringLiteral("sk-1"));
    EXPECT_EQ(Keychain::get(QStringLiteral("anthropic-key")), std::nullopt);
    EXPECT_EQ(Keychain::get(QStringLiteral("anthropic-key")), std::nullopt);
    // Four reads cost two lookups: a found value and a definite "absent" are both kept.
    EXPECT_EQ(store->lookups(), 2);

    EXPECT_TRUE(Keychain::set(QStringLiteral("sk-2"), QStringLiteral("openai-key")));
    EXPECT_EQ(Keychain::get(QStringLiteral("openai-key")), QStringLiteral("sk-2"));
    EXPECT_EQ(store->lookups(), 2);

    // Without a service: writes fail, nothing is read, and the next lookup asks again.
    store->setAvailable(false);
    // The failed write also drops the kept "sk-2", so the next read has to ask the service.
    EXPECT_FALSE(Keychain::set(QStringLiteral("sk-3"), QStringLiteral("openai-key")));
    EXPECT_EQ(Keychain::get(QStringLiteral("openai-key")), std::nullopt);
    EXPECT_EQ(Keychain::get(QStringLiteral("gemini-key")), std::nullopt);
    store->setAvailable(true);
    EXPECT_EQ(Keychain::get(QStringLiteral("openai-key")), QStringLiteral("sk-2"));
    // Two earlier lookups, two unanswered ones and the one after the service returns make five.
    EXPECT_EQ(store->lookups(), 5);
    Keychain::useStore(nullptr);
}
