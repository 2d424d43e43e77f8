/*
 * Plays zooms onto the headings of a fixture page in the real engine and checks that the camera's
 * picture contains the whole heading. A wrapper around the engine passes the runner's calls on and
 * notes where the contents of a framed section stand. The focus points from the run then go into a
 * camera track, which is asked for its window late in each scene. Window and section are compared
 * as fractions of the viewport.
 */
#include "EngineHarness.h"

#include "capture/ScriptRunner.h"
#include "fakes/FakeHttpServer.h"
#include "model/FrameSizing.h"
#include "model/SampleProject.h"
#include "model/VudovaSettings.h"
#include "render/CameraTrack.h"
#include "render/VudovaScene.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

#include <map>

using namespace kestrava;

namespace {

constexpr QSizeF viewport{1440, 810};

// The engine as the runner drives it; after each framed section it measures what the section shows (the box of
// its contents, in viewport points), as the zoom's picture must keep it.
class MeasuringDriver final : public PageDriver {
public:
    explicit MeasuringDriver(AutomationEngine& engine)
        : engine_(engine)
    {
    }

    QCoro::Task<void> load(QUrl url, std::stop_token token) override { co_await engine_.load(url, token); }
    QCoro::Task<QRectF> locate(QString target, std::stop_token token) override
    {
        co_return co_await engine_.locate(target, token);
    }
    QCoro::Task<void> perform(QString call, Json arguments, QString failure, std::stop_token token) override
    {
        co_await engine_.perform(call, std::move(arguments), failure, token);
    }
    QCoro::Task<std::optional<QRectF>> frameSection(QString label, std::stop_token token) override
    {
        const std::optional<QRectF> framed = co_await engine_.frameSection(label, token);
        Json arguments = Json::object();
        arguments["label"] = label.toStdString();
        // A range over the node's contents hugs a heading's text, while the box of the heading
        // itself can be as wide as the block it stands in.
        const Json box = co_await engine_.webView().call(WebWorld::application, QStringLiteral(R"(
const range = document.createRange();
range.selectNodeContents(globalThis.sceneNodes.get(label));
const r = range.getBoundingClientRect();
return [r.x, r.y, r.width, r.height];)"),
            std::move(arguments), token);
        // Keyed by label, so a second section with the same label would replace the box of the
        // first.
        shown[label] = QRectF(box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>());
        co_return framed;
    }
    bool isLoading() const override { return engine_.isLoading(); }

    std::map<QString, QRectF> shown;

private:
    AutomationEngine& engine_;
};

class SectionFramingTest : public test::EngineHarness {
protected:
    void SetUp() override
    {
        server.on("GET", "/product", test::FakeResponse::bytes(test::pageFixture("product.html"), "text/html"));
        load(QUrl(QString::fromStdString(server.baseUrl() + "/product")));
    }

    test::FakeHttpServer server;
};

} // namespace

// A product page whose headings stand at the left of full-width blocks: each zoom onto a heading shows all of it.
TEST_F(SectionFramingTest, EveryZoomSceneShowsAllOfItsSection)
{
    // A take draws the page at two pixels per point.
    engine.webView().setPixelScale(2);
    const PageOverview overview = test::awaitResult(engine.overview({}));
    DemoScript script;
    for (const PageOverview::Section& section : overview.sections)
        if (section.role == QStringLiteral("heading"))
            script.steps.push_back(test::stepOf(StepAction::Zoom{1.3, section.label}, 1.5));
    // With no headings the loop at the end would check nothing and the test would pass.
    ASSERT_GE(script.steps.size(), 4u);

    MeasuringDriver driver(engine);
    RunResult live;
    ScriptRunner runner(driver, Clock::system(), live);
    RecordingClock clock;
    clock.resume();
    // `true` says that the page is loaded, as `SetUp` has done and the script has no Navigate
    // step. Otherwise the runner would not look up sections, and `shown` would stay empty. The
    // runner is on the system clock, so four zooms of 1.5 s take about 6 s of real time.
    const RunResult run = test::awaitResult(runner.run(script, viewport, clock, true, {}, {}));

    const VudovaSettings settings;
    const CameraTrack camera(SampleProject::zoomRegions(script, run.focus), settings.autoZoomScale,
        settings.springSpeed, aperture(settings.sizing, viewport, VudovaScene::referenceViewport(AspectRatio::landscape)),
        {}, viewport);
    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const QString label = *script.steps[i].action.as<StepAction::Zoom>()->target;
        SCOPED_TRACE(label.toStdString());
        ASSERT_TRUE(driver.shown.contains(label));
        const QRectF shown = driver.shown.at(label);
        // From viewport points to fractions: a box at x = 144 that is 720 wide becomes 0.1 and
        // 0.5.
        const QRectF section(shown.x() / viewport.width(), shown.y() / viewport.height(),
            shown.width() / viewport.width(), shown.height() / viewport.height());
        // Sampled 1.35 s into a step of 1.5 s, so the camera has had most of the scene to move in.
        const QRectF window = camera.state(starts[i] + 0.9 * script.steps[i].duration).window();
        // Without a zoom the window would be the whole viewport and hold any section in view, so
        // the containment check alone would prove little.
        EXPECT_GT(camera.state(starts[i] + 0.9 * script.steps[i].duration).scale, 1.2) << "zoomed in";
        EXPECT_TRUE(window.contains(section)) << "camera " << window.x() << ", " << window.y() << " "
                                              << window.width() << " × " << window.height() << "; section "
                                              << section.x() << ", " << section.y() << " " << section.width()
                                              << " × " << section.height();
    }
}
