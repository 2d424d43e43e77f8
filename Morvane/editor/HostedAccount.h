#pragma once

#include "model/AIModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

class LicenseManager;

// What the editor model reads of the hosted-account session. Main thread only.
class HostedAccount {
public:
    virtual ~HostedAccount() = default;

    // The session token; none when signed out.
    virtual std::optional<QString> token() const = 0;
    // The models the signed-in account is offered; none before the account's details are known.
    virtual std::optional<std::vector<AIModel>> offeredModels() const = 0;

    // The session itself, for signing in, out and refreshing; none where no service is reached.
    virtual LicenseManager* session() = 0;
    // Starts fetching the account's details and returns at once; the outcome shows in the session's
    // own state. Nothing without a session.
    virtual void refresh();

    // Called after the token or the offered models changed; set by the model that reads them.
    std::function<void()> onChange;

    // The program's hosted-account session.
    static std::unique_ptr<HostedAccount> live();
};

} // namespace kestrava
