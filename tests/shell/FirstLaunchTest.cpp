/*
 * Checks which window a launch shows first, judged from the stored settings and the command line,
 * and what finishing the setup writes back. A case writes a settings file with QSettings, opens it
 * as UserDefaults and builds a FirstLaunch on it. All stores of a test share one path, so making a
 * new one wipes what the last one held.
 */
#include "shell/FirstLaunch.h"

#include "support/TempDir.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <optional>

using namespace kestrava;

namespace {

// What a settings file holds under one key: nothing, a Boolean the program wrote, or some other text.
struct Stored {
    // Empty means that the key is left out of the file, which is not the same as a stored false or
    // an empty text.
    std::optional<QVariant> value;

    static Stored none() { return {}; }
    static Stored boolean(bool flag) { return {QVariant(flag)}; }
    static Stored text(const char* text) { return {QVariant(QString::fromUtf8(text))}; }
};

class FirstLaunchTest : public ::testing::Test {
protected:
    UserDefaults store(const Stored& completed, const Stored& chooser) const
    {
        QSettings file(dir.file(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // Without this, a key written for one case would still be there for the next.
        file.clear();
        if (completed.value)
            file.setValue(FirstLaunch::completedKey, *completed.value);
        if (chooser.value)
            file.setValue(FirstLaunch::chooserKey, *chooser.value);
        // Writes the file now. The QSettings object is still alive when the returned store is
        // built, so its destructor would write too late.
        file.sync();
        return UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite);
    }

    test::TempDir dir;
};

// Stands first in each argument list, as the program's own path does on a command line.
const QString program = QStringLiteral("/usr/bin/kestrava");

} // namespace

TEST_F(FirstLaunchTest, DecidesTheFirstWindowFromTheStoreAndTheCommandLine)
{
    struct Case {
        const char* name;
        QStringList arguments;
        Stored completed;
        Stored chooser;
        bool showsSetup;
        bool showsChooser;
    };
    const QStringList snapshot{program, QStringLiteral("--snapshot"), QStringLiteral("out.png")};
    const QStringList onboarding = snapshot + QStringList{QStringLiteral("--onboarding")};
    // Wherever the setup is shown the chooser flag is true as well, even with a stored false.
    // Completion and preference treat odd text in opposite ways: "yes" does not count as
    // completed, while "no" still shows the chooser.
    const Case cases[] = {
        {"nothing stored: first-run setup", {program}, Stored::none(), Stored::none(), true, true},
        {"not completed, any preference", {program}, Stored::boolean(false), Stored::boolean(false), true, true},
        {"completed, preference absent: chooser", {program}, Stored::boolean(true), Stored::none(), false, true},
        {"completed, preference true", {program}, Stored::boolean(true), Stored::boolean(true), false, true},
        {"completed, preference false: editor", {program}, Stored::boolean(true), Stored::boolean(false), false, false},
        // Settings files keep text: a false the program wrote reads false, any other text as true.
        {"a string as the preference counts as true", {program}, Stored::boolean(true), Stored::text("no"), false,
            true},
        {"an empty string as the preference counts as true", {program}, Stored::boolean(true), Stored::text(""), false,
            true},
        {"a non-Boolean as completion is not completed", {program}, Stored::text("yes"), Stored::boolean(false), true,
            true},
        {"--onboarding alone changes nothing", {program, QStringLiteral("--onboarding")}, Stored::boolean(true),
            Stored::boolean(false), false, false},
        {"snapshot: editor whatever is stored", snapshot, Stored::none(), Stored::boolean(true), false, false},
        {"snapshot with onboarding: first-run setup", onboarding, Stored::boolean(true), Stored::boolean(false), true,
            true},
    };
    for (const Case& c : cases) {
        const FirstLaunch launch(store(c.completed, c.chooser), c.arguments);
        EXPECT_EQ(launch.showsSetup, c.showsSetup) << c.name;
        EXPECT_EQ(launch.showsChooser, c.showsChooser) << c.name;
        // Worked out from the arguments, so the table needs no column for it.
        EXPECT_EQ(launch.snapshot, c.arguments.contains(QStringLiteral("--snapshot"))) << c.name;
    }
}

TEST_F(FirstLaunchTest, CompletionIsStoredOutsideSnapshotRunsAndReadBackAsDone)
{
    FirstLaunch launch(store(Stored::none(), Stored::none()), {program});
    launch.complete();
    // Finishing the setup clears both flags for this run. The next launch on the same store shows
    // the chooser again, since completion was saved but no preference was.
    EXPECT_FALSE(launch.showsSetup);
    EXPECT_FALSE(launch.showsChooser);
    const FirstLaunch next(launch.defaults, {program});
    EXPECT_FALSE(next.showsSetup);
    EXPECT_TRUE(next.showsChooser);

    // Making this store wipes the completion saved above, which the last check would otherwise
    // find.
    FirstLaunch scripted(store(Stored::none(), Stored::none()),
        {program, QStringLiteral("--snapshot"), QStringLiteral("out.png"), QStringLiteral("--onboarding")});
    scripted.complete();
    // In a snapshot run the flag still changes in memory; only the write to the store is left out.
    EXPECT_FALSE(scripted.showsChooser);
    EXPECT_FALSE(scripted.defaults.value(FirstLaunch::completedKey).has_value());
}

TEST_F(FirstLaunchTest, AReadOnlyStoreWritesNothing)
{
    // Called just to leave an empty settings file behind; the writable store it returns is
    // dropped.
    store(Stored::none(), Stored::none());
    const UserDefaults readOnly(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readOnly);
    FirstLaunch launch(readOnly, {program});
    launch.complete();
    // A direct write is dropped just like the one made by complete, so both keys stay absent.
    readOnly.setBoolean(FirstLaunch::chooserKey, false);
    EXPECT_FALSE(readOnly.value(FirstLaunch::completedKey).has_value());
    EXPECT_FALSE(readOnly.value(FirstLaunch::chooserKey).has_value());
}
