#pragma once

#include "editor/RecordedProject.h"
#include "panels/timeline/TimelinePane.h"
#include "panels/timeline/TrackCanvas.h"
#include "shell/kit/RefreshHub.h"
#include "support/Eventually.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrava::test {

// The timeline pane on the recorded project (four 2 s scenes in review mode, two of them narrated and spoken),
// shown off screen at the width of an editor window's timeline.
class TrackFixture : public ::testing::Test {
protected:
    TrackFixture()
    {
        hub.follow(*project);
        pane = new TimelinePane(*project, hub, &window);
        window.resize(1200, 320);
        pane->resize(window.size());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TrackCanvas& canvas() { return pane->canvas(); }
    double scale() { return canvas().geometry().scale; }
    // A point of `widget` in the window's coordinates, for events sent through the window system.
    QPoint inWindow(const QWidget& widget, QPoint at) { return widget.mapTo(&window, at); }
    // A press at `from` of `widget` and moves in steps of 2 points by `by`, through the window system; the point
    // of the window where the pointer stays pressed.
    QPoint hold(const QWidget& widget, QPoint from, QPoint by)
    {
        QWindow* handle = window.windowHandle();
        const QPoint start = inWindow(widget, from);
        QTest::mouseMove(handle, start);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        const int steps = std::max(std::abs(by.x()), std::abs(by.y())) / 2;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle, start + by * i / steps);
        QTest::mouseMove(handle, start + by);
        settle();
        return start + by;
    }
    void release(QPoint at)
    {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }
    // `hold` and the release.
    void drag(const QWidget& widget, QPoint from, QPoint by) { release(hold(widget, from, by)); }

    RecordedProject project;
    RefreshHub hub;
    QWidget window;
    TimelinePane* pane = nullptr;
};

} // namespace kestrava::test
