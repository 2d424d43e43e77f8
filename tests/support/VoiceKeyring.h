#pragma once

// The voice key on the private keyring of a test run (tests/support/with-keyring.sh): its account and what the
// Secret Service itself holds for it, past the Keychain's kept values.

#include "model/Keychain.h"
#include "platform/secrets/SecretServiceStore.h"

#include <QString>

namespace kestrava::test {

inline const QString voiceKeyAccount = QStringLiteral("elevenlabs-api-key");

inline SecretLookup storedVoiceKey()
{
    return SecretServiceStore(Keychain::service).lookup(voiceKeyAccount);
}

} // namespace kestrava::test
