#include "model/StoredKeys.h"

#include "base/AppInfo.h"
#include "model/Keychain.h"

namespace kestrava {

namespace {

// The keyring may be used: outside isolated runs, or on a store a test put in place.
bool keyringAllowed()
{
    return !AppInfo::isolatedSession() || !Keychain::reachesSecretService();
}

class KeyStore final : public SecretStore {
public:
    SecretLookup lookup(const QString& account) override
    {
        if (!keyringAllowed())
            return SecretLookup::unavailable();
        // The Keychain tells no missing item from an unreadable one; neither holds a key.
        const std::optional<QString> text = Keychain::get(account);
        return text ? SecretLookup::found(*text) : SecretLookup::absent();
    }
    bool store(const QString& account, const QString& text) override { return StoredKeys::set(text, account); }
    bool remove(const QString& account) override { return StoredKeys::set(std::nullopt, account); }
};

} // namespace

std::optional<QString> StoredKeys::get(const QString& account)
{
    return keyringAllowed() ? Keychain::get(account) : std::nullopt;
}

std::optional<QString> StoredKeys::known(const QString& account)
{
    return keyringAllowed() ? Keychain::known(account) : std::nullopt;
}

QFuture<void> StoredKeys::readAhead(QStringList accounts)
{
    return keyringAllowed() ? Keychain::readAhead(std::move(accounts)) : QtFuture::makeReadyFuture();
}

bool StoredKeys::set(const std::optional<QString>& text, const QString& account)
{
    return keyringAllowed() && Keychain::set(text, account);
}

std::shared_ptr<SecretStore> StoredKeys::asSecretStore()
{
    return std::make_shared<KeyStore>();
}

} // namespace kestrava
