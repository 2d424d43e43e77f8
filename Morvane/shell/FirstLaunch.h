#pragma once

#include "shell/UserDefaults.h"

#include <QStringList>

namespace kestrava {

// Which window opens first and whether the welcome window runs its first-run setup, decided once at start-up
// from two stored choices and the command line. The two flags only ever go from true to false.
struct FirstLaunch {
    static inline const QString completedKey = QStringLiteral("onboarding.completed.v2");
    static inline const QString chooserKey = QStringLiteral("projects.showChooserOnLaunch");

    // `arguments`: the whole command line, the program's path included.
    FirstLaunch(UserDefaults defaults, const QStringList& arguments);

    // The chooser preference as stored: true when absent or when something other than a Boolean is stored.
    static bool showChooser(const UserDefaults& defaults);

    // The first launch is done: both flags go false and, outside a snapshot run, the store says so.
    void complete();

    UserDefaults defaults;
    bool snapshot = false;
    bool showsSetup = false;
    bool showsChooser = false;
};

} // namespace kestrava
