/*
 * Drives SecretServiceStore against a running secret service, reached through libsecret. The first
 * test follows two accounts through storing, replacing and removal, reading them back through a
 * second store object to show that the items live in the service and not in the object. The second
 * test writes an item with libsecret directly, since the store's own interface takes text.
 */
#include "platform/secrets/SecretServiceStore.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

using namespace kestrava;

namespace {

const QString application = QStringLiteral("app.kestrava.Tests");

void expectFound(const SecretLookup& lookup, const QString& text)
{
    EXPECT_EQ(lookup.status, SecretLookup::Status::found);
    EXPECT_EQ(lookup.text, text);
}

} // namespace

TEST(SecretServiceStore, StoresReplacesAndRemovesOneItemPerAccount)
{
    SecretServiceStore store(application);
    EXPECT_EQ(store.lookup(QStringLiteral("elevenlabs-api-key")).status, SecretLookup::Status::absent);
    // Removing an account that has no item counts as success.
    EXPECT_TRUE(store.remove(QStringLiteral("elevenlabs-api-key")));

    ASSERT_TRUE(store.store(QStringLiteral("elevenlabs-api-key"), QStringLiteral("sk-first")));
    ASSERT_TRUE(store.store(QStringLiteral("session-v1"), QStringLiteral("tökén ✓")));
    ASSERT_TRUE(store.store(QStringLiteral("elevenlabs-api-key"), QStringLiteral("sk-second")));

    // A second store of the same application sees the same items; another application does not.
    SecretServiceStore again(application);
    expectFound(again.lookup(QStringLiteral("elevenlabs-api-key")), QStringLiteral("sk-second"));
    expectFound(again.lookup(QStringLiteral("session-v1")), QStringLiteral("tökén ✓"));
    EXPECT_EQ(SecretServiceStore(QStringLiteral("app.other.Program")).lookup(QStringLiteral("session-v1")).status,
        SecretLookup::Status::absent);

    EXPECT_TRUE(store.remove(QStringLiteral("elevenlabs-api-key")));
    EXPECT_EQ(again.lookup(QStringLiteral("elevenlabs-api-key")).status, SecretLookup::Status::absent);
    expectFound(again.lookup(QStringLiteral("session-v1")), QStringLiteral("tökén ✓"));
    // Neither item is left behind in the service for a later run.
    EXPECT_TRUE(store.remove(QStringLiteral("session-v1")));
}

TEST(SecretServiceStore, AnItemThatIsNotUtf8ReadsAsAbsent)
{
    SecretSchema schema{};
    // schema.name points into this array, so it has to live as long as the schema is used.
    const QByteArray name = application.toUtf8();
    schema.name = name.constData();
    schema.attributes[0] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    // The byte 0xff occurs in no UTF-8 text; the length counts two raw bytes and the four of -key.
    SecretValue* value = secret_value_new("\xff\xfe-key", 6, "application/octet-stream");
    GError* error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(
        &schema, SECRET_COLLECTION_DEFAULT, "binary", value, nullptr, &error, "account", "binary", nullptr);
    secret_value_unref(value);
    ASSERT_TRUE(stored) << (error ? error->message : "");

    SecretServiceStore store(application);
    EXPECT_EQ(store.lookup(QStringLiteral("binary")).status, SecretLookup::Status::absent);
    EXPECT_TRUE(store.remove(QStringLiteral("binary")));
}
