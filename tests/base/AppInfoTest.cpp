/*
 * Checks when a session counts as isolated: either the exact argument --snapshot is given or
 * KESTRAVA_ISOLATED is set to 1.
 */
#include "base/AppInfo.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(AppInfo, IsolatedBySnapshotArgumentOrTestSwitch)
{
    // Setting the variable to 0 first keeps an inherited value from deciding the argument cases.
    qputenv("KESTRAVA_ISOLATED", "0");
    EXPECT_FALSE(AppInfo::isolatedSession({QStringLiteral("kestrava")}));
    EXPECT_FALSE(AppInfo::isolatedSession({QStringLiteral("kestrava"), QStringLiteral("--snapshot-ish")}));
    EXPECT_TRUE(AppInfo::isolatedSession({QStringLiteral("kestrava"), QStringLiteral("--snapshot"), QStringLiteral("a.png")}));
    qputenv("KESTRAVA_ISOLATED", "1");
    EXPECT_TRUE(AppInfo::isolatedSession({QStringLiteral("kestrava")}));
    EXPECT_TRUE(AppInfo::isolatedSession());
}
