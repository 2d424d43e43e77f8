#include "model/Keychain.h"

#include "platform/secrets/SecretServiceStore.h"

#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <mutex>

namespace kestrava {

namespace {

struct Secrets {
    std::mutex mutex;
    std::shared_ptr<SecretStore> store;
    bool replaced = false;
    // Kept answers: a text, or none for an account known to have no item.
    std::map<QString, std::optional<QString>> kept;
    // Writes so far per account, so that a lookup that ends after a write keeps nothing.
    std::map<QString, int> writes;

    std::shared_ptr<SecretStore> current()
    {
        if (!store)
            store = std::make_shared<SecretServiceStore>(Keychain::service);
        return store;
    }
};

// Never destroyed: a read ahead may still be waiting on the Secret Service when the program ends.
Secrets& secrets()
{
    static Secrets* const instance = new Secrets;
    return *instance;
}

} // namespace

const QString Keychain::service = QStringLiteral("app.kestrava.Kestrava");

std::optional<QString> Keychain::get(const QString& account)
{
    Secrets& state = secrets();
    std::shared_ptr<SecretStore> store;
    int writes = 0;
    {
        const std::lock_guard lock(state.mutex);
        if (const auto kept = state.kept.find(account); kept != state.kept.end())
            return kept->second;
        store = state.current();
        writes = state.writes[account];
    }
    // The store may wait on the Secret Service; kept values stay readable meanwhile.
    const SecretLookup found = store->lookup(account);
    const std::lock_guard lock(state.mutex);
    const bool current = state.store == store && state.writes[account] == writes;
    switch (found.status) {
    case SecretLookup::Status::found:
        if (current)
            state.kept[account] = found.text;
        return found.text;
    case SecretLookup::Status::absent:
        if (current)
            state.kept[account] = std::nullopt;
        return std::nullopt;
    case SecretLookup::Status::unavailable:
        return std::nullopt; // asked again next time
    }
    return std::nullopt;
}

std::optional<QString> Keychain::known(const QString& account)
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    const auto kept = state.kept.find(account);
    return kept == state.kept.end() ? std::nullopt : kept->second;
}

QFuture<void> Keychain::readAhead(QStringList accounts)
{
    return QtConcurrent::run([accounts = std::move(accounts)] {
        for (const QString& account : accounts)
            get(account);
    });
}

bool Keychain::set(const std::optional<QString>& text, const QString& account)
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    const bool erase = !text || text->isEmpty();
    const bool done = erase ? state.current()->remove(account) : state.current()->store(account, *text);
    ++state.writes[account];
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
    state.replaced = store != nullptr;
    state.store = std::move(store);
    state.kept.clear();
}

bool Keychain::reachesSecretService()
{
    Secrets& state = secrets();
    const std::lock_guard lock(state.mutex);
    return !state.replaced;
}

} // namespace kestrava
