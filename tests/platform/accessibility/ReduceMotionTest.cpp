#include "platform/accessibility/ReduceMotion.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kestrava;

// Run only as the child of the test below, in the desktop it prepared.
TEST(DISABLED_ReduceMotionChild, MatchesTheExpectation)
{
    EXPECT_EQ(reduceMotion(), qEnvironmentVariable("KESTRAVA_EXPECT_REDUCE_MOTION") == u"1");
}

TEST(ReduceMotion, FollowsTheDesktopsAnimationSetting)
{
    struct Case {
        const char* name;
        // The user's stored value, if any.
        const char* stored;
        bool schemaInstalled;
        bool reduced;
    };
    const Case cases[] = {
        {"animations off", "false", true, true},
        {"animations on", "true", true, false},
        {"never set", nullptr, true, false},
        {"no schema installed", "false", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir home;
        if (c.stored) {
            ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("glib-2.0/settings")));
            home.write(QStringLiteral("glib-2.0/settings/keyfile"),
                QByteArray("[org/gnome/desktop/interface]\nenable-animations=") + c.stored + "\n");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.remove(QStringLiteral("GSETTINGS_SCHEMA_DIR"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), c.schemaInstalled ? QStringLiteral("/usr/share") : home.path());
        environment.insert(QStringLiteral("KESTRAVA_EXPECT_REDUCE_MOTION"), c.reduced ? QStringLiteral("1") : QStringLiteral("0"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_ReduceMotionChild.*")});
        ASSERT_TRUE(child.waitForFinished(30'000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test.")) << output.toStdString();
    }
}
