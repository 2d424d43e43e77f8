/*
 * Works out the launch flags from the stored choices and the command line, then clears them once
 * setup is done.
 */
#include "shell/FirstLaunch.h"

namespace kestrava {

FirstLaunch::FirstLaunch(UserDefaults store, const QStringList& arguments)
    : defaults(std::move(store))
    , snapshot(arguments.contains(QStringLiteral("--snapshot")))
{
    // A snapshot run ignores the store, so its result depends on the arguments alone.
    showsSetup = snapshot ? arguments.contains(QStringLiteral("--onboarding"))
                          : !defaults.boolean(completedKey).value_or(false);
    // Pending setup forces the chooser, even with the preference off.
    showsChooser = showsSetup || (!snapshot && showChooser(defaults));
}

bool FirstLaunch::showChooser(const UserDefaults& defaults)
{
    return defaults.boolean(chooserKey).value_or(true);
}

void FirstLaunch::complete()
{
    showsSetup = false;
    showsChooser = false;
    if (!snapshot)
        defaults.setBoolean(completedKey, true);
}

} // namespace kestrava
