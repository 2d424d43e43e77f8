/*
 * Checks that, with no secret service to reach, storing and removing return false and a lookup
 * reports unavailable, which is distinct from absent.
 */
#include "platform/secrets/SecretServiceStore.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(SecretServiceStore, WithoutAServiceNothingIsStoredOrRead)
{
    SecretServiceStore store(QStringLiteral("app.kestrava.Tests"));
    EXPECT_FALSE(store.store(QStringLiteral("elevenlabs-api-key"), QStringLiteral("sk-key")));
    EXPECT_EQ(store.lookup(QStringLiteral("elevenlabs-api-key")).status, SecretLookup::Status::unavailable);
    EXPECT_FALSE(store.remove(QStringLiteral("elevenlabs-api-key")));
}
