/*
 * Tests the lines that act on real widgets: finding windows, sending clicks, drags and hovers, and
 * writing pictures. The fixture shows a main window with a button and a recording pad at fixed
 * places, so the coordinates in a line can be worked out from its geometry. Pointer effects are
 * read from click counters and from the events the pad recorded. Each kind of pointer line is also
 * tried with points that are outside or not finite, where its pause must stay the same.
 */
#include "Running.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kestrava;
using test::LineRunner;
using test::Lines;

namespace {

// Counts the pointer's arrivals and records where its moves and its release landed.
class Pad : public QWidget {
public:
    using QWidget::QWidget;
    int entered = 0;
    // Positions are local to the pad. With the pad at (0, 100) in the window, window point (200,
    // 200) is recorded as (200, 100).
    std::vector<QPointF> moves;
    std::vector<QPointF> releases;

protected:
    void enterEvent(QEnterEvent*) override { ++entered; }
    // Empty but needed: the default handler ignores the press and passes it to the parent.
    // Accepting it makes the pad the receiver of the moves and the release that follow, even
    // outside its own area.
    void mousePressEvent(QMouseEvent*) override { }
    // Mouse tracking is off by default, so moves arrive only while a button is held.
    void mouseMoveEvent(QMouseEvent* event) override { moves.push_back(event->position()); }
    void mouseReleaseEvent(QMouseEvent* event) override { releases.push_back(event->position()); }
};

// A popup window of the kind the picture and the panel words look for.
class ProbePopover : public QWidget {
    Q_OBJECT
public:
    // Qt::Popup makes this a window of its own although it has a parent. As the class uses
    // Q_OBJECT in a source file, the moc include at the end of the file is required.
    explicit ProbePopover(QWidget* parent)
        : QWidget(parent, Qt::Popup)
    {
    }
};

struct Windows : test::ModelFixture {
    test::TempDir folder;
    // Must stay below `folder`, which its initializer uses. Pictures take their names from this
    // output: "shot run" writes demo-run.png next to it.
    LineRunner lines{*model, clock, QUrl::fromLocalFile(folder.file(QStringLiteral("demo.png")))};
    QWidget main;
    // The main window is the parent of the button and the pad and deletes both, so it has to be
    // declared before them.
    QPushButton* button = new QPushButton(QStringLiteral("Go"), &main);
    Pad* pad = new Pad(&main);
    int clicks = 0;

    Windows()
    {
        main.setGeometry(100, 80, 640, 400);
        // Covers x 20 to 120 and y 20 to 50, so "click 70 35" hits its centre.
        button->setGeometry(20, 20, 100, 30);
        pad->setGeometry(0, 100, 640, 300);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        main.show();
    }

    // A popover at (300, 200) on the screen holding one button.
    std::unique_ptr<ProbePopover> openPopover(int* pressed)
    {
        // The caller owns the popover although it has a parent. It must be released before the
        // main window, which would otherwise delete it as a child; declaring it after the fixture
        // ensures that.
        auto popover = std::make_unique<ProbePopover>(&main);
        popover->setGeometry(300, 200, 200, 120);
        auto* inside = new QPushButton(QStringLiteral("Inside"), popover.get());
        inside->setGeometry(10, 10, 100, 30);
        QObject::connect(inside, &QPushButton::clicked, [pressed] { ++*pressed; });
        popover->show();
        return popover;
    }
};

} // namespace

TEST(WindowLookup, FindsTheMainWindowPopoverAndSheet)
{
    Windows f;
    EXPECT_EQ(WindowSnapshot::vudovaWindow(), &f.main);
    EXPECT_EQ(WindowSnapshot::popover(), nullptr);
    EXPECT_EQ(WindowSnapshot::sheet(f.main), nullptr);
    // Declared after the fixture, so the dialog is gone before its parent is destroyed.
    QDialog sheet(&f.main);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    int pressed = 0;
    const auto popover = f.openPopover(&pressed);
    EXPECT_EQ(WindowSnapshot::vudovaWindow(), &f.main) << "popovers and sheets are never the main window";
    EXPECT_EQ(WindowSnapshot::popover(), popover.get());
    EXPECT_EQ(WindowSnapshot::sheet(f.main), &sheet);
}

TEST(PointerWords, ClickAndDragGoThroughTheWindowSystem)
{
    Windows f;
    EXPECT_EQ(f.lines.run(QStringLiteral("click 70 35")), Lines{QStringLiteral("click: playhead 0.00")});
    EXPECT_EQ(f.clicks, 1);
    // Each line runs twice, once for its time and once for its output, and the click count must
    // still be 1 after all of them.
    for (const char* line : {"click -5 35", "click inf 35", "click 70 nan"}) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(f.lines.timed(QString::fromUtf8(line)), 0.66, 0.02);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(line)), Lines{QStringLiteral("click: playhead 0.00")})
            << "a click off the window, or at no point, still pauses and reports";
    }
    EXPECT_EQ(f.clicks, 1);

    const Lines dragged = f.lines.run(QStringLiteral("drag 100 200 200 200"));
    ASSERT_FALSE(dragged.empty());
    EXPECT_EQ(dragged.front(), QStringLiteral("drag: playhead 0.00"));
    const auto& steps = f->script().steps;
    EXPECT_EQ(dragged.size(), 1 + std::count_if(steps.begin(), steps.end(), [](const DemoStep& s) {
        return s.narration;
    })) << "the voice listing follows, a line per narrated scene";
    // The drag covers 100 in ten equal moves. The first lands at 110, one step past the press, and
    // the tenth at 200, where the release follows.
    ASSERT_EQ(f.pad->moves.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(f.pad->moves[i], QPointF(110 + 10.0 * double(i), 100)) << i;
    EXPECT_EQ(f.pad->releases, std::vector<QPointF>{QPointF(200, 100)});
    EXPECT_GE(f.pad->entered, 1);

    f.pad->moves.clear();
    f.pad->releases.clear();
    EXPECT_EQ(f.lines.run(QStringLiteral("drag 100 200 200 inf")).front(), QStringLiteral("drag: playhead 0.00"));
    EXPECT_TRUE(f.pad->moves.empty() && f.pad->releases.empty()) << "a drag to no point sends no event";
    // The press at (100, 200) is on the pad, which therefore keeps getting the moves until the
    // release at x -20, left of the window.
    EXPECT_EQ(f.lines.run(QStringLiteral("drag 100 200 -20 200")).front(), QStringLiteral("drag: playhead 0.00"));
    EXPECT_EQ(f.pad->moves.size(), 10u) << "a drag may leave the window";
    EXPECT_EQ(f.pad->releases, std::vector<QPointF>{QPointF(-20, 100)});
}

TEST(PointerWords, PanelWordsAimInsideThePopoverOrSay)
{
    Windows f;
    // No popover or sheet is open yet. The message names only the first word of the line, and the
    // extra number in "popHover 1 2 3" does not change it.
    for (const char* line : {"popClick 20 20", "sheetClick 5 5", "popHover 1 2 3"}) {
        SCOPED_TRACE(line);
        const QString word = QString::fromUtf8(line).section(u' ', 0, 0);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(line)), Lines{QStringLiteral("No panel for ") + word});
    }
    int pressed = 0;
    const auto popover = f.openPopover(&pressed);
    auto* hovered = new Pad(popover.get());
    hovered->setGeometry(0, 60, 200, 60);
    // A child added to a parent that is already visible stays hidden until it is shown.
    hovered->show();
    // Points count from the popover's corner: (50, 80) is on the pad, which starts at y 60, and
    // (20, 20) below is on the button.
    EXPECT_EQ(f.lines.run(QStringLiteral("popHover 50 80")), Lines{});
    EXPECT_EQ(hovered->entered, 1);
    EXPECT_EQ(f.lines.run(QStringLiteral("popClick 20 20")), Lines{});
    EXPECT_EQ(pressed, 1) << "the queued release completes the click";
    EXPECT_NEAR(f.lines.timed(QStringLiteral("popHover 50 90")), 0.48, 0.02);
    for (const char* line : {"popHover -5 10", "popHover 5 inf", "popClick -30 -30"}) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(f.lines.timed(QString::fromUtf8(line)), 0.48, 0.02) << "any point pauses";
    }
    EXPECT_EQ(pressed, 1);
}

TEST(PointerWords, FrontReportsTheActivation)
{
    Windows f;
    const Lines front = f.lines.run(QStringLiteral("front"));
    EXPECT_EQ(front, Lines{QStringLiteral("front: active true, key true")});
}

TEST(WindowPicture, ShotsWriteTheWindowAndItsPopoverBesideTheOutput)
{
    Windows f;
    f.main.setStyleSheet(QStringLiteral("background: #208040"));
    f.lines.run(QStringLiteral("shot run"));
    const QImage picture(f.folder.file(QStringLiteral("demo-run.png")));
    ASSERT_FALSE(picture.isNull());
    // Pictures are in device pixels, so the window size is scaled by the pixel ratio.
    EXPECT_EQ(picture.size(), QSize(640, 400) * f.main.devicePixelRatio());
    EXPECT_FALSE(QFile::exists(f.folder.file(QStringLiteral("demo-run-popover.png"))));

    int pressed = 0;
    const auto popover = f.openPopover(&pressed);
    f.lines.run(QStringLiteral("shot"));
    // With no name the dash stays, giving demo-.png, and the popover's picture gets its suffix
    // after that.
    EXPECT_TRUE(QFile::exists(f.folder.file(QStringLiteral("demo-.png"))));
    EXPECT_EQ(
        QImage(f.folder.file(QStringLiteral("demo--popover.png"))).size(), QSize(200, 120) * f.main.devicePixelRatio());

    const QString stale = f.folder.write(QStringLiteral("gone.png"), "old");
    f.main.hide();
    popover->hide();
    // Starts as true, so false can only come from the call.
    bool written = true;
    // The coroutine gets its values as parameters, which live in its frame, and not as captures,
    // which would end with the temporary lambda. The flag is read right after, so write must
    // finish without waiting when there is no main window.
    [](QUrl file, bool* result) -> QCoro::Task<void> { *result = co_await WindowSnapshot::write(file); }(
                                    QUrl::fromLocalFile(stale), &written);
    EXPECT_FALSE(written);
    EXPECT_TRUE(QFile::exists(stale)) << "without a main window the old file stays";
}

#include "WindowWordsTest.moc"
