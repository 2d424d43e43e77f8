#pragma once

#include "model/AIModel.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

// What the editor model reads of the hosted-account session. Main thread only.
class HostedAccount {
public:
    virtual ~HostedAccount() = default;

    // The session token; none when signed out.
    virtual std::optional<QString> token() const = 0;
    // The models the signed-in account is offered; none before the account's details are known.
    virtual std::optional<std::vector<AIModel>> offeredModels() const = 0;

    // The session kept in the Secret Service (in isolated sessions: KESTRAVA_TEST_SESSION).
    static std::unique_ptr<HostedAccount> stored();
};

} // namespace kestrava
