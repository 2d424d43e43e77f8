#pragma once

#include "platform/secrets/SecretStore.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kestrava {

// Every read and write of the program's keys (the ElevenLabs key, the provider keys, the hosted session token)
// by the model and the views, so that they always agree. Outside isolated runs this is the Keychain. An isolated
// run (AppInfo::isolatedSession) never calls the Secret Service: it reads no stored key and stores none, which
// leaves it only the keys its environment gives (ELEVENLABS_API_KEY, KESTRAVA_TEST_SESSION). A store a test put
// in place (Keychain::useStore) is used in any run. Any thread.
class StoredKeys {
public:
    StoredKeys() = delete;

    // Keychain::get; none in an isolated run.
    static std::optional<QString> get(const QString& account);
    // Keychain::known; none in an isolated run.
    static std::optional<QString> known(const QString& account);
    // Keychain::readAhead; nothing to read in an isolated run.
    static QFuture<void> readAhead(QStringList accounts);
    // Keychain::set; false in an isolated run, which stores nothing.
    static bool set(const std::optional<QString>& text, const QString& account);

    // The same keys as a SecretStore, for the hosted account's session token.
    static std::shared_ptr<SecretStore> asSecretStore();
};

} // namespace kestrava
