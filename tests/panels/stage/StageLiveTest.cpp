#include "editor/ModelFixture.h"
#include "fakes/FakeHttpServer.h"
#include "panels/stage/AddressBox.h"
#include "panels/stage/LiveContent.h"
#include "panels/stage/PageHost.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageHeader.h"
#include "panels/stage/StageView.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewPlace.h"
#include "shell/VudovaView.h"
#include "support/AwaitResult.h"
#include "support/Eventually.h"
#include "support/FakeUser.h"
#include "support/ModelSeam.h"
#include "support/PageFixture.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

bool near(QColor seen, int r, int g, int b)
{
    return std::abs(seen.red() - r) + std::abs(seen.green() - g) + std::abs(seen.blue() - b) < 60;
}

// The editor window of a model with the live browser engine, its stage in the centre, on a virtual display.
class StageLiveTest : public testing::Test {
protected:
    StageLiveTest()
        : model(SpeechClient{}, MusicClient{}, collaborators())
        , view(model, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        site.on("GET", "/", test::FakeResponse::bytes(test::pageFixture(QStringLiteral("quarters.html")), "text/html"));
        // A project of its own on the test page: start-up then installs no sample take and stays live.
        DemoScript script;
        script.url = pageAddress();
        script.steps.push_back(test::stepOf(StepAction::Wait{2}, 2));
        seam(model).setScript(script);
        stage = new StageView(model, view.hub());
        view.setStage(stage);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    Collaborators collaborators()
    {
        Collaborators c;
        c.engine = PageEngine::live();
        c.license = std::make_unique<test::FixedAccount>();
        c.choices = StoredChoices(true);
        c.audio = [](Clock& on) { return std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(on)); };
        return c;
    }

    QUrl pageAddress() const { return QUrl(QString::fromStdString(site.baseUrl() + "/")); }
    PageHost* page() { return stage->canvas().live().page(); }
    WebView& webView() { return model.engine().place()->view(); }

    // The colour of the stage at a fraction of its content area.
    QColor shownAt(QPointF fraction)
    {
        const QRect area = stage->canvas().contentArea();
        const QPoint at = area.topLeft() + QPoint(int(fraction.x() * area.width()), int(fraction.y() * area.height()));
        return stage->canvas().grab().toImage().pixelColor(at);
    }

    Json clicks()
    {
        return test::awaitResult(webView().call(WebWorld::page, QStringLiteral("return window.clicks;"), {}, {}));
    }

    test::TempDir dir;
    test::FakeHttpServer site;
    VudovaModel model;
    VudovaView view;
    StageView* stage = nullptr;
};

TEST_F(StageLiveTest, ALoadedPageShowsOnTheStageWhereClicksReachIt)
{
    ASSERT_EQ(model.mode(), EditorMode::live);
    ASSERT_NE(page(), nullptr);
    // The address field's reload, for the address the model holds.
    model.setUrlText(pageAddress().toString());
    model.loadPage();
    ASSERT_TRUE(test::eventually([&] { return model.loadState().kind == PageLoadState::Kind::loaded; }));
    ASSERT_TRUE(test::eventually([&] { return model.engine().place()->host() == &page()->camera(); }));

    // The still camera of the live stage shows the whole page, laid out at its shape's width.
    EXPECT_TRUE(test::eventually([&] {
        return near(shownAt({0.1, 0.1}), 255, 0, 0) && near(shownAt({0.9, 0.1}), 0, 255, 0)
            && near(shownAt({0.1, 0.9}), 0, 0, 255) && near(shownAt({0.9, 0.9}), 255, 255, 0);
    }));
    EXPECT_EQ(model.engine().place()->pageSize().width(), 1440);

    // The compositor's layer above the page lets the pointer through.
    test::FakeUser user;
    const QRect area = stage->canvas().contentArea();
    const QPoint target = stage->canvas().mapToGlobal(area.topLeft() + QPoint(area.width() * 3 / 4, area.height() / 4));
    user.movePointer(target.x(), target.y());
    user.button(1, true);
    user.button(1, false);
    EXPECT_TRUE(test::eventually([&] { return clicks().size() == 1; }));
    EXPECT_EQ(clicks(), Json::parse(R"(["green"])"));

    // Review mode takes the page off the stage.
    model.setMode(EditorMode::review);
    EXPECT_TRUE(test::eventually([&] { return model.engine().place()->host() == nullptr; }));
}

} // namespace
