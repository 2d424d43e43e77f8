/*
 * Reads the four account fields from JSON, asking for each with `get` and for none as optional.
 */
#include "ai/SceneAccount.h"

namespace kestrava {

SceneAccount SceneAccount::fromJson(const JsonReader& in)
{
    SceneAccount account;
    account.account = in.get<QString>("account");
    account.used = in.get<int>("used");
    account.limit = in.get<int>("limit");
    account.models = in.get<std::vector<AIModel>>("models");
    return account;
}

} // namespace kestrava
