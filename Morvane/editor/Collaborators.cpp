/*
 * Builds the live engine and account; other members keep their defaults.
 */
#include "editor/Collaborators.h"

namespace kestrava {

Collaborators Collaborators::live()
{
    Collaborators live;
    live.engine = PageEngine::live();
    live.license = HostedAccount::live();
    return live;
}

} // namespace kestrava
