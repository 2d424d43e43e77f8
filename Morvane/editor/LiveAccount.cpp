/*
 * Backs HostedAccount with a license manager it owns and forwards changes of token or details to
 * onChange.
 */
#include "editor/HostedAccount.h"

#include "ai/LicenseManager.h"

namespace kestrava {

namespace {

class LiveAccount final : public HostedAccount {
public:
    LiveAccount()
        : manager_(LicenseManager::programSetup())
    {
        // Looks at onChange when a signal arrives, so the callback may be set after construction.
        const auto changed = [this] {
            if (onChange)
                onChange();
        };
        // The manager is also the context object, so the connections end with it, and it is a
        // member of the object the callback captures.
        QObject::connect(&manager_, &LicenseManager::tokenChanged, &manager_, changed);
        QObject::connect(&manager_, &LicenseManager::detailsChanged, &manager_, changed);
    }

    std::optional<QString> token() const override { return manager_.token(); }
    std::optional<std::vector<AIModel>> offeredModels() const override
    {
        const auto& details = manager_.details();
        return details ? std::optional(details->models) : std::nullopt;
    }
    LicenseManager* session() override { return &manager_; }

private:
    LicenseManager manager_;
};

} // namespace

std::unique_ptr<HostedAccount> HostedAccount::live()
{
    return std::make_unique<LiveAccount>();
}

} // namespace kestrava
