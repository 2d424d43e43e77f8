#include "editor/HostedAccount.h"

#include "base/AppInfo.h"
#include "model/Keychain.h"

namespace kestrava {

namespace {

class StoredAccount final : public HostedAccount {
public:
    std::optional<QString> token() const override
    {
        if (AppInfo::isolatedSession()) {
            const QString test = qEnvironmentVariable("KESTRAVA_TEST_SESSION");
            return test.isEmpty() ? std::nullopt : std::optional(test);
        }
        return Keychain::get(QStringLiteral("session-v1"));
    }
    std::optional<std::vector<AIModel>> offeredModels() const override { return std::nullopt; }
};

} // namespace

std::unique_ptr<HostedAccount> HostedAccount::stored()
{
    return std::make_unique<StoredAccount>();
}

} // namespace kestrava
