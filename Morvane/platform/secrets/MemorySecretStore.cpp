/*
 * Keeps secrets in a map and can be switched to act as an unreachable store, with each method
 * holding one mutex so that threads may share it.
 */
#include "platform/secrets/MemorySecretStore.h"

namespace kestrava {

SecretLookup MemorySecretStore::lookup(const QString& account)
{
    const std::lock_guard lock(mutex_);
    // Counted before the availability check, so lookups that end as unavailable are counted too.
    ++lookups_;
    if (!available_)
        return SecretLookup::unavailable();
    const auto found = items_.find(account);
    return found == items_.end() ? SecretLookup::absent() : SecretLookup::found(found->second);
}

bool MemorySecretStore::store(const QString& account, const QString& text)
{
    const std::lock_guard lock(mutex_);
    if (!available_)
        return false;
    items_[account] = text;
    return true;
}

bool MemorySecretStore::remove(const QString& account)
{
    const std::lock_guard lock(mutex_);
    if (!available_)
        return false;
    // Erasing an absent account is not a failure.
    items_.erase(account);
    return true;
}

void MemorySecretStore::setAvailable(bool available)
{
    const std::lock_guard lock(mutex_);
    available_ = available;
}

int MemorySecretStore::lookups() const
{
    const std::lock_guard lock(mutex_);
    return lookups_;
}

} // namespace kestrava
