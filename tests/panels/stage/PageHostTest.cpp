#include "panels/stage/PageHost.h"

#include "capture/AutomationEngine.h"
#include "editor/PageEngine.h"
#include "fakes/FakeHttpServer.h"
#include "platform/media/FrameReader.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewPlace.h"
#include "support/AwaitResult.h"
#include "support/Eventually.h"
#include "support/FakeUser.h"
#include "support/PageFixture.h"
#include "support/StepOf.h"

#include <QFile>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kestrava;

namespace {

enum class Quarter { red, green, blue, yellow, other };

Quarter quarterOf(QColor colour)
{
    const auto near = [&](int r, int g, int b) {
        return std::abs(colour.red() - r) + std::abs(colour.green() - g) + std::abs(colour.blue() - b) < 60;
    };
    if (near(255, 0, 0))
        return Quarter::red;
    if (near(0, 255, 0))
        return Quarter::green;
    if (near(0, 0, 255))
        return Quarter::blue;
    if (near(255, 255, 0))
        return Quarter::yellow;
    return Quarter::other;
}

CameraState camera(double scale, QPointF focus)
{
    CameraState state;
    state.scale = scale;
    state.focus = focus;
    return state;
}

// Counts the mouse releases that reach a widget.
class Releases : public QObject {
public:
    explicit Releases(QWidget& widget)
        : QObject(&widget)
    {
        widget.installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

// The quarters page, loaded into a live engine, and a top-level window at a known place on the display whose
// stage area is a PageHost.
class PageHostTest : public testing::Test {
protected:
    static constexpr QPoint windowAt{100, 80};
    static constexpr QRect stageArea{10, 10, 700, 394};

    PageHostTest()
    {
        site.on("GET", "/", test::FakeResponse::bytes(test::pageFixture(QStringLiteral("quarters.html")), "text/html"));
        test::awaitResult(engine->load(QUrl(QString::fromStdString(site.baseUrl() + "/")), {}));
        window.setGeometry(QRect(windowAt, QSize(720, 414)));
        host = new PageHost(place(), &window);
        host->setGeometry(stageArea);
    }

    WebViewPlace& place() { return *engine->place(); }
    WebView& view() { return engine->automation()->webView(); }

    void showStage()
    {
        window.show();
        ASSERT_TRUE(test::eventually([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        ASSERT_EQ(place().host(), &host->camera());
    }

    // Whether the stage comes to show `expected(y)` at every sample at height y (a fraction of the stage), the
    // few samples on text aside.
    bool comesToShow(const std::function<Quarter(double)>& expected)
    {
        return test::eventually([&] {
            const QImage picture = host->grab().toImage();
            int samples = 0, text = 0;
            for (int y = 8; y < picture.height(); y += 24)
                for (int x = 8; x < picture.width(); x += 24, ++samples) {
                    const Quarter shown = quarterOf(picture.pixelColor(x, y));
                    if (shown == Quarter::other)
                        ++text;
                    else if (shown != expected(double(y) / picture.height()))
                        return false;
                }
            return samples > 0 && text * 20 < samples;
        });
    }

    // V = (0.5, 0.25, 0.5, 0.5): the right half, its upper part green and its lower part yellow.
    bool showsTheRightHalf()
    {
        return comesToShow([](double y) { return y < 0.5 ? Quarter::green : Quarter::yellow; });
    }

    Json clicks()
    {
        return test::awaitResult(view().call(WebWorld::page, QStringLiteral("return window.clicks;"), {}, {}));
    }

    test::FakeHttpServer site;
    std::unique_ptr<PageEngine> engine = PageEngine::live();
    QWidget window;
    PageHost* host = nullptr;
};

TEST_F(PageHostTest, DrawsWithTheSceneGraphTheEngineChose)
{
    showStage();
    EXPECT_EQ(host->quickWindow()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software)
        << "a virtual display rasterizes OpenGL on the processor";
}

TEST_F(PageHostTest, TheCameraShowsOnlyItsWindowOfThePage)
{
    host->setCamera(camera(2, {0.9, 0.5}));
    showStage();
    // The page keeps its CSS width at the area's proportions, and renders finer only as much as it is magnified.
    EXPECT_EQ(place().pageSize(), QSizeF(1440, 811));
    EXPECT_DOUBLE_EQ(view().pixelScale(), 1);

    EXPECT_TRUE(showsTheRightHalf());
}

TEST_F(PageHostTest, AMagnifiedPageRendersAtAHigherPixelScaleWithItsLayoutKept)
{
    showStage();
    const Json before = test::awaitResult(view().call(WebWorld::page, QStringLiteral("return innerWidth;"), {}, {}));
    host->setCamera(camera(4, {0.25, 0.25}));
    // 700 / 1440 / 0.25 = 1.94.
    EXPECT_DOUBLE_EQ(view().pixelScale(), 2);
    EXPECT_TRUE(comesToShow([](double) { return Quarter::red; }));
    const Json after = test::awaitResult(view().call(WebWorld::page, QStringLiteral("return innerWidth;"), {}, {}));
    EXPECT_EQ(before, Json(1440));
    EXPECT_EQ(after, Json(1440));

    host->setCamera(camera(1, {0.5, 0.5}));
    EXPECT_DOUBLE_EQ(view().pixelScale(), 1);
}

TEST_F(PageHostTest, AClickThroughTheCameraReachesTheElementUnderThePointer)
{
    host->setCamera(camera(2, {0.9, 0.5}));
    showStage();
    ASSERT_TRUE(showsTheRightHalf());
    test::FakeUser user;
    const auto click = [&](QPoint inStage) {
        const QPoint screen = host->mapToGlobal(inStage);
        user.movePointer(screen.x(), screen.y());
        user.button(1, true);
        user.button(1, false);
    };
    // Without the camera these points would be on the red and blue quarters.
    click({100, 50});
    click({100, 340});
    EXPECT_TRUE(test::eventually([&] { return clicks().size() == 2; }));
    EXPECT_EQ(clicks(), Json::parse(R"(["green", "yellow"])"));

    // While the page takes no input, clicks stay on the stage: once the stage has had the release, a click after
    // the page takes input again is the next one the page counts.
    host->setInteractive(false);
    Releases released(*host);
    click({100, 50});
    ASSERT_TRUE(test::eventually([&] { return released.count == 1; }));
    host->setInteractive(true);
    click({100, 340});
    EXPECT_TRUE(test::eventually([&] { return clicks().size() == 3; }));
    EXPECT_EQ(clicks(), Json::parse(R"(["green", "yellow", "yellow"])"));
}

TEST_F(PageHostTest, ThePageGoesBackOffTheStageWhenTheStageHides)
{
    showStage();
    window.hide();
    EXPECT_EQ(place().host(), nullptr);
    EXPECT_EQ(view().item()->window(), nullptr);
    window.show();
    EXPECT_TRUE(test::eventually([&] { return place().host() == &host->camera(); }));
    delete host;
    EXPECT_EQ(place().host(), nullptr);
    EXPECT_EQ(view().item()->parentItem(), nullptr);
}

TEST_F(PageHostTest, AStageOfAHiddenWindowLeavesThePageToTheShownOne)
{
    // A second window's stage of another shape, as the welcome window's preview beside the editor's stage.
    QWidget other;
    auto* hidden = new PageHost(place(), &other);
    hidden->setGeometry(0, 0, 300, 500);
    showStage();
    const QSizeF shown = place().pageSize();
    hidden->resize(200, 400);
    EXPECT_EQ(place().pageSize(), shown);
    EXPECT_EQ(place().host(), &host->camera());
    window.hide();
    other.show();
    EXPECT_TRUE(test::eventually([&] { return place().host() == &hidden->camera(); }));
    EXPECT_NE(place().pageSize(), shown) << "the shown stage decides";
}

TEST_F(PageHostTest, AHeldPageOutlivesItsStageOffScreen)
{
    showStage();
    {
        const WebViewPlace::Hold hold(place(), QSizeF(1440, 810));
        EXPECT_EQ(view().item()->window(), host->quickWindow());
        EXPECT_EQ(place().pageSize(), QSizeF(1440, 810));
        delete host;
        host = nullptr;
        ASSERT_NE(view().item()->window(), nullptr);
        EXPECT_TRUE(view().item()->window()->isVisible());
        EXPECT_EQ(place().pageSize(), QSizeF(1440, 810));
    }
    EXPECT_EQ(view().item()->window(), nullptr);
}

// The frames of a take of the still quarters page; `shownIn` is the window the page was in while the take ran.
std::vector<QImage> takeFrames(PageEngine& engine, const QUrl& page, QQuickWindow*& shownIn)
{
    DemoScript script;
    script.url = page;
    script.steps = {test::stepOf(StepAction::Wait{2.0}, 2.0)};
    RecordingClock clock;
    StepStatusHandler onStatus
        = [&](const QUuid&, const StepStatus&) { shownIn = engine.automation()->webView().item()->window(); };
    const RecordingRun::Take take = test::awaitResult(engine.record(script, clock, true, onStatus, {}));
    FrameReader reader(MediaFile{take.recording.rawURL.toLocalFile()});
    std::vector<QImage> frames;
    // Late in the take, once the page has rendered at the take's scale wherever it shows.
    for (const double time : {1.4, 1.9})
        if (const auto frame = reader.frame(time))
            frames.push_back(*frame);
    QFile::remove(take.recording.rawURL.toLocalFile());
    return frames;
}

// Mean difference per channel of two pictures of one size, 0 to 255.
double difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    int samples = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4, ++samples) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    return sum / (3.0 * samples);
}

TEST_F(PageHostTest, AShownStageRecordsTheFramesAnOffScreenRunRecords)
{
    const QUrl page(QString::fromStdString(site.baseUrl() + "/"));
    host->setCamera(camera(2, {0.9, 0.5}));
    showStage();
    ASSERT_TRUE(showsTheRightHalf());
    QQuickWindow* shownIn = nullptr;
    const std::vector<QImage> onStage = takeFrames(*engine, page, shownIn);
    EXPECT_EQ(shownIn, host->quickWindow());
    // The stage keeps the page through the run, at the run's viewport, and gets its own size back after.
    EXPECT_EQ(place().host(), &host->camera());
    EXPECT_EQ(place().pageSize(), QSizeF(1440, 811));

    window.hide();
    const std::vector<QImage> offScreen = takeFrames(*engine, page, shownIn);
    EXPECT_NE(shownIn, nullptr);
    EXPECT_NE(shownIn, host->quickWindow());
    EXPECT_EQ(view().item()->window(), nullptr);

    ASSERT_EQ(onStage.size(), 2u);
    ASSERT_EQ(offScreen.size(), 2u);
    for (std::size_t i = 0; i < onStage.size(); ++i) {
        ASSERT_EQ(onStage[i].size(), QSize(2880, 1620));
        ASSERT_EQ(offScreen[i].size(), onStage[i].size());
        EXPECT_LT(difference(onStage[i], offScreen[i]), 1.0) << "frame " << i;
        // The whole page, not the stage's magnified window of it.
        EXPECT_EQ(quarterOf(onStage[i].pixelColor(40, 40)), Quarter::red);
        EXPECT_EQ(quarterOf(onStage[i].pixelColor(40, 1580)), Quarter::blue);
    }
}

} // namespace
