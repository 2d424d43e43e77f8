#pragma once

#include "platform/secrets/SecretStore.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kestrava {

// The application's short secrets (session token, API keys), one Secret Service item per
// account name. Values read once are kept for the rest of the process, so only the first
// lookup of an account waits for the service; a write refreshes the kept value. There is no
// fallback: without a reachable Secret Service nothing is stored or read. Any thread.
class Keychain {
public:
    Keychain() = delete;

    // The identifier shared by every item of the application.
    static const QString service;

    // The stored text, or none when there is no item, it cannot be read, or it is not UTF-8.
    static std::optional<QString> get(const QString& account);

    // The kept text of `account`, never asking the store: none until it has been read or written, and for an
    // account with no item or one that could not be read.
    static std::optional<QString> known(const QString& account);

    // Reads `accounts` on a worker thread, so that `known` finds them afterwards.
    static QFuture<void> readAhead(QStringList accounts);

    // Stores `text` under `account`; none or an empty text deletes the item. Deleting an
    // absent item succeeds.
    static bool set(const std::optional<QString>& text, const QString& account);

    // Puts another store in place of the Secret Service and forgets every kept value; none goes back to the
    // Secret Service. For tests of the code that keeps secrets.
    static void useStore(std::shared_ptr<SecretStore> store);
    // Whether lookups and writes go to the Secret Service: true unless a test has put another store in place.
    static bool reachesSecretService();
};

} // namespace kestrava
