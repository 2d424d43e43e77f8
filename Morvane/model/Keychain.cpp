#include "model/Keychain.h"

#include "platform/secrets/SecretServiceStore.h"

#include <map>
#include <mutex>

namespace kestrava {

namespace {

struct Secrets {
    std::mutex mutex;
    std::shared_ptr<SecretStore> store;
    // Kept answers: a text, or none for an account known to have no item.
    std::map<QString, std::optional<QString>> kept;

    SecretStore& current()
    {
        if (!store)
            store = std::make_shared<SecretServiceStore>(Keychain::service);
        return *store;
    }
};

Secrets& secrets()
{
    static Secrets instance;
    return instance;
}

} // namespace

const QString Keychain::service = QStringLiteral("app.kestrava.Kestrava");

std::optional<QString> Keychain::get(const QString& account)
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    if (const auto kept = state.kept.find(account); kept != state.kept.end())
        return kept->second;
    const SecretLookup found = state.current().lookup(account);
    switch (found.status) {
    case SecretLookup::Status::found:
        return state.kept[account] = found.text;
    case SecretLookup::Status::absent:
        return state.kept[account] = std::nullopt;
    case SecretLookup::Status::unavailable:
        return std::nullopt; // asked again next time
    }
    return std::nullopt;
}

bool Keychain::set(const std::optional<QString>& text, const QString& account)
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    const bool erase = !text || text->isEmpty();
    const bool done = erase ? state.current().remove(account) : state.current().store(account, *text);
    if (done)
        state.kept[account] = erase ? std::nullopt : text;
    else
        state.kept.erase(account);
    return done;
}

void Keychain::useStore(std::shared_ptr<SecretStore> store)
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    state.store = std::move(store);
    state.kept.clear();
}

} // namespace kestrava
