/*
 * Checks the reduced motion reading against desktop settings by running this same test program
 * again as a child process. The parent tests write a GSettings keyfile into a temporary directory,
 * and `runChild` points the child's environment at it. The child tests do the actual reading, and
 * their exit code and output carry the verdict back. Reduced motion is the inverse of the stored
 * `enable-animations` value.
 */
#include "platform/accessibility/ReduceMotion.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace kestrava;

// Run only as the child of the test below, in the desktop it prepared.
TEST(DISABLED_ReduceMotionChild, MatchesTheExpectation)
{
    EXPECT_EQ(reduceMotion(), qEnvironmentVariable("KESTRAVA_EXPECT_REDUCE_MOTION") == u"1");
}

// Run only as the child of the test below: turns animations off and on again under a running watch.
TEST(DISABLED_ReduceMotionWatchChild, FollowsChangesWhileRunning)
{
    std::vector<bool> told;
    // Built after `told`, so it is destroyed first and its callback cannot reach a dead vector.
    // The current value is reported during construction, hence the one entry expected next.
    const ReduceMotionWatch watch([&told](bool reduced) { told.push_back(reduced); });
    ASSERT_EQ(told, std::vector<bool>{false});
    const QString keyfile = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile");
    // The file is closed, and its bytes flushed, when the lambda returns. A failed ASSERT in here
    // leaves the lambda, not the test.
    const auto store = [&keyfile](const char* value) {
        QFile file(keyfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[org/gnome/desktop/interface]\nenable-animations=") + value + "\n");
    };
    store("false");
    // The macro keeps the event loop running while it waits, so the change can be delivered.
    // `told` grows from {false} to {false, true}, then to {false, true, false}.
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), std::size_t(2), 10'000);
    EXPECT_TRUE(told.back());
    store("true");
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), std::size_t(3), 10'000);
    EXPECT_FALSE(told.back());
}

namespace {

// Runs one child test of this file with the desktop's settings in a keyfile under `configHome`.
void runChild(const char* filter, const QString& configHome, bool schemaInstalled, bool expectReduced)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // An inherited schema directory could supply the schema even in the case that wants none.
    environment.remove(QStringLiteral("GSETTINGS_SCHEMA_DIR"));
    // `configHome` holds settings but no schemas, so naming it as the data directory hides the
    // system's schema.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), schemaInstalled ? QStringLiteral("/usr/share") : configHome);
    environment.insert(
        QStringLiteral("KESTRAVA_EXPECT_REDUCE_MOTION"), expectReduced ? QStringLiteral("1") : QStringLiteral("0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QString::fromLatin1(filter)});
    // 30 s leaves room for the watch child, whose two waits may take 10 s each.
    ASSERT_TRUE(child.waitForFinished(30'000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 does not show that the filter matched anything; this line proves that one
    // test ran.
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test.")) << output.toStdString();
}

} // namespace

TEST(ReduceMotion, FollowsTheDesktopsAnimationSetting)
{
    struct Case {
        const char* name;
        // The user's stored value, if any.
        const char* stored;
        bool schemaInstalled;
        bool reduced;
    };
    // With nothing stored the schema's default applies. With no schema the stored "false" has no
    // effect, so motion is not reduced.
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
        runChild("--gtest_filter=DISABLED_ReduceMotionChild.*", home.path(), c.schemaInstalled, c.reduced);
    }
}

TEST(ReduceMotion, AWatchFollowsTheSettingWhileRunning)
{
    test::TempDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("glib-2.0/settings")));
    // Starts with animations on, which the watch child relies on for its first report of false.
    home.write(QStringLiteral("glib-2.0/settings/keyfile"), "[org/gnome/desktop/interface]\nenable-animations=true\n");
    runChild("--gtest_filter=DISABLED_ReduceMotionWatchChild.*", home.path(), true, false);
}
