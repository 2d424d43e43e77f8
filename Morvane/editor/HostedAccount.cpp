#include "editor/HostedAccount.h"

#include "ai/LicenseManager.h"

namespace kestrava {

void HostedAccount::refresh()
{
    // The refresh guards the session itself, so it may outlive whoever started it.
    if (LicenseManager* manager = session())
        (void)manager->refresh();
}

} // namespace kestrava
