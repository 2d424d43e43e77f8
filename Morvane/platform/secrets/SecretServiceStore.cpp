/*
 * Reads, writes and deletes secrets through libsecret's blocking calls, each item found by the
 * schema and its account attribute. Failure shows in the GError that a call fills in, which an
 * owner then frees; this is how a lookup tells a failed service from a missing item.
 */
#include "platform/secrets/SecretServiceStore.h"

#include <QDebug>

#include <libsecret/secret.h>

namespace kestrava {

namespace {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

constexpr const char* accountKey = "account";

// Logs why the Secret Service failed; never the secret itself.
void report(const char* operation, GError* error)
{
    if (error)
        qWarning("Secret Service %s failed: %s", operation, error->message);
}

} // namespace

struct SecretServiceStore::Schema {
    SecretSchema schema{};
};

SecretServiceStore::SecretServiceStore(const QString& application)
    : application_(application.toUtf8())
    , schema_(std::make_unique<Schema>())
{
    // The schema keeps only a pointer to these bytes, so application_ must stay unchanged as long
    // as the schema is used.
    schema_->schema.name = application_.constData();
    schema_->schema.flags = SECRET_SCHEMA_NONE;
    // The zeroed entries after this one end the attribute list.
    schema_->schema.attributes[0] = {accountKey, SECRET_SCHEMA_ATTRIBUTE_STRING};
}

SecretServiceStore::~SecretServiceStore() = default;

SecretLookup SecretServiceStore::lookup(const QString& account)
{
    const QByteArray name = account.toUtf8();
    GError* raw = nullptr;
    const ValuePtr value(
        secret_password_lookup_binary_sync(&schema_->schema, nullptr, &raw, accountKey, name.constData(), nullptr));
    const ErrorPtr error(raw);
    if (error) {
        report("lookup", error.get());
        return SecretLookup::unavailable();
    }
    // No error and no value means that the service answered and has no such item.
    if (!value)
        return SecretLookup::absent();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    const QByteArray data(bytes, static_cast<qsizetype>(length));
    // An item whose bytes are not UTF-8 cannot be given as text and counts as absent.
    if (!g_utf8_validate(data.constData(), data.size(), nullptr))
        return SecretLookup::absent();
    return SecretLookup::found(QString::fromUtf8(data));
}

bool SecretServiceStore::store(const QString& account, const QString& text)
{
    const QByteArray name = account.toUtf8();
    const QByteArray secret = text.toUtf8();
    // libsecret takes the password as a C string, so a zero byte would cut it short; such text is
    // refused instead.
    if (secret.contains('\0'))
        return false;
    const QByteArray label = QByteArrayLiteral("Kestrava: ") + name;
    GError* raw = nullptr;
    const gboolean stored = secret_password_store_sync(&schema_->schema, SECRET_COLLECTION_DEFAULT, label.constData(),
        secret.constData(), nullptr, &raw, accountKey, name.constData(), nullptr);
    const ErrorPtr error(raw);
    report("store", error.get());
    return stored && !error;
}

bool SecretServiceStore::remove(const QString& account)
{
    const QByteArray name = account.toUtf8();
    GError* raw = nullptr;
    secret_password_clear_sync(&schema_->schema, nullptr, &raw, accountKey, name.constData(), nullptr);
    const ErrorPtr error(raw);
    report("removal", error.get());
    // The call also returns false when nothing matched, so only the error decides: removing a
    // missing item succeeds.
    return !error;
}

} // namespace kestrava
