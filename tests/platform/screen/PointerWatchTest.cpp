/*
 * Moves the pointer, presses buttons and shifts the focus on a real X11 display, and checks what
 * PointerWatch reports. A read() also uses up the clicks made since the read before it, so the
 * number and order of reads in a test matter.
 */
#include "platform/screen/PointerWatch.h"

#include "support/FakeUser.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kestrava;

namespace {

class PointerWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X11 display";
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests use
        // watch without checking it.
        watch = PointerWatch::open();
        ASSERT_TRUE(watch);
    }

    test::FakeUser user;
    std::unique_ptr<PointerWatch> watch;
};

} // namespace

TEST_F(PointerWatchTest, FollowsThePointerAndCountsAQuickClickOnce)
{
    user.movePointer(321, 123);
    auto state = watch->read();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->position, QPointF(321, 123));
    EXPECT_FALSE(state->pressed);

    // The button is already up again when read() runs, so the current button state alone would
    // miss this click.
    user.button(1, true);
    user.button(1, false);
    user.movePointer(500, 400);
    state = watch->read();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->position, QPointF(500, 400));
    EXPECT_TRUE(state->pressed);
    // The read before has reported the click, so it is not reported again.
    EXPECT_FALSE(watch->read()->pressed);

    user.button(3, true);
    EXPECT_TRUE(watch->read()->pressed);
    EXPECT_TRUE(watch->read()->pressed); // still held
    user.button(3, false);
    EXPECT_FALSE(watch->read()->pressed);

    user.button(2, true); // the middle button is not a click
    user.button(2, false);
    EXPECT_FALSE(watch->read()->pressed);
}

TEST_F(PointerWatchTest, FrontmostProcessIsTheFocusedWindowsOwner)
{
    test::TestWindow other(QStringLiteral("Front"));
    ASSERT_NE(other.id(), 0u);
    const uint32_t nameless = user.makeWindow(0, 0, 50, 50);

    user.setActiveWindow(std::nullopt); // no window manager
    user.focus(other.id());
    EXPECT_EQ(watch->frontmostProcess(), other.pid());
    user.focus(nameless);
    EXPECT_EQ(watch->frontmostProcess(), std::nullopt);
    user.focus(XCB_NONE);
    EXPECT_EQ(watch->frontmostProcess(), std::nullopt);

    // A window manager's active window wins over the focus.
    user.setActiveWindow(other.id());
    EXPECT_EQ(watch->frontmostProcess(), other.pid());
    // An active window without a known process gives no answer, rather than falling back to the
    // focus; the focus decides only when no active window is set.
    user.setActiveWindow(nameless);
    user.focus(other.id());
    EXPECT_EQ(watch->frontmostProcess(), std::nullopt);
    user.setActiveWindow(std::nullopt);
    EXPECT_EQ(watch->frontmostProcess(), other.pid());
}
