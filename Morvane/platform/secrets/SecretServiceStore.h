#pragma once

#include "platform/secrets/SecretStore.h"

#include <QByteArray>

#include <memory>

namespace kestrava {

// Items of the desktop's Secret Service (GNOME Keyring, KWallet), kept in its default
// collection under a schema named after the application.
class SecretServiceStore final : public SecretStore {
public:
    // `application`: the reverse-domain identifier shared by every item.
    explicit SecretServiceStore(const QString& application);
    ~SecretServiceStore() override;

    SecretLookup lookup(const QString& account) override;
    bool store(const QString& account, const QString& text) override;
    bool remove(const QString& account) override;

private:
    struct Schema;
    QByteArray application_;
    std::unique_ptr<Schema> schema_;
};

} // namespace kestrava
