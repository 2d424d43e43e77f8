#pragma once

#include "platform/secrets/SecretStore.h"

#include <map>
#include <mutex>

namespace kestrava {

// A store in memory, for tests of the code that keeps secrets; never used by the program.
class MemorySecretStore final : public SecretStore {
public:
    SecretLookup lookup(const QString& account) override;
    bool store(const QString& account, const QString& text) override;
    bool remove(const QString& account) override;

    // While unavailable, the store answers like an unreachable Secret Service.
    void setAvailable(bool available);
    int lookups() const;

private:
    mutable std::mutex mutex_;
    std::map<QString, QString> items_;
    bool available_ = true;
    int lookups_ = 0;
};

} // namespace kestrava
