#include "shell/kit/RefreshHub.h"

#include "editor/ModelFixture.h"
#include "support/ModelSeam.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrava;

namespace {

struct HubFixture {
    HubFixture()
    {
        window.show();
        hub.watch(&window, {{EditorProperty::script}}, [this] { order.push_back("window"); });
        hub.watch(child, {{EditorProperty::script, EditorProperty::prompt}}, [this] { order.push_back("child"); });
        hub.watch(grandchild, {{}, {EditorDerived::scriptLocked}}, [this] { order.push_back("grandchild"); });
    }

    QWidget window;
    QWidget* child = new QWidget(&window);
    QWidget* grandchild = new QWidget(child);
    RefreshHub hub;
    std::vector<std::string> order;
};

} // namespace

TEST(RefreshHubTest, ManyNoticesRefreshEachReaderOnceInTheNextTurnParentsFirst)
{
    HubFixture f;
    for (int i = 0; i < 100; ++i) {
        f.hub.notify({{EditorProperty::prompt}});
        f.hub.notify({{EditorProperty::script, EditorProperty::playhead}});
    }
    EXPECT_TRUE(f.order.empty());
    QApplication::processEvents();
    EXPECT_EQ(f.order, (std::vector<std::string>{"window", "child"}));
    EXPECT_EQ(f.hub.flushes(), 1);

    f.hub.notify({{}, {EditorDerived::scriptLocked}});
    f.hub.notify({{EditorProperty::music}});
    QApplication::processEvents();
    EXPECT_EQ(f.order.back(), "grandchild");
    EXPECT_EQ(f.hub.flushes(), 2);
}

TEST(RefreshHubTest, AHiddenViewRefreshesWhenItIsShown)
{
    HubFixture f;
    f.child->hide();
    f.hub.notify({{EditorProperty::prompt}});
    QApplication::processEvents();
    EXPECT_TRUE(f.order.empty());
    f.child->show();
    EXPECT_EQ(f.order, (std::vector<std::string>{"child"}));
    QApplication::processEvents();
    EXPECT_EQ(f.order.size(), 1U);
}

TEST(RefreshHubTest, AViewThatWroteRefreshesAndARemovedViewDoesNot)
{
    HubFixture f;
    f.hub.markDirty(f.grandchild);
    QApplication::processEvents();
    EXPECT_EQ(f.order, (std::vector<std::string>{"grandchild"}));

    // The parent's refresh removes its child, which read the same change.
    f.order.clear();
    f.hub.watch(&f.window, {{EditorProperty::prompt}}, [&f] { delete f.child; });
    f.hub.notify({{EditorProperty::prompt}});
    QApplication::processEvents();
    EXPECT_TRUE(f.order.empty());
}

TEST(RefreshHubTest, PlayheadWatchersHearEveryMoveAtOnce)
{
    RefreshHub hub;
    std::vector<double> heard;
    {
        QObject receiver;
        hub.watchPlayhead(&receiver, [&heard](double t) { heard.push_back(t); });
        hub.playheadMoved(1.5);
        hub.playheadMoved(1.6);
    }
    hub.playheadMoved(1.7);
    EXPECT_EQ(heard, (std::vector<double>{1.5, 1.6}));
}

TEST(RefreshHubTest, FollowsTheModelsChanges)
{
    test::ModelFixture fixture;
    RefreshHub hub;
    hub.follow(*fixture.model);
    QWidget view;
    view.show();
    int prompts = 0;
    int tracks = 0;
    hub.watch(&view, {{EditorProperty::prompt}}, [&prompts] { ++prompts; });
    hub.watch(&view, {{EditorProperty::music}}, [&tracks] { ++tracks; });
    std::vector<double> heard;
    hub.watchPlayhead(&view, [&heard](double t) { heard.push_back(t); });

    fixture.model->setPrompt(QStringLiteral("A launch video"));
    fixture.model->setPrompt(QStringLiteral("A launch video for the new plan"));
    QApplication::processEvents();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(tracks, 0);

    DemoStep wait;
    wait.action = StepAction::Wait{4};
    wait.duration = 4;
    DemoScript script;
    script.steps = {wait};
    seam(*fixture.model).setScript(script);
    seam(*fixture.model).setPlayhead(1.5);
    EXPECT_EQ(heard, std::vector<double>{1.5});
    QApplication::processEvents();
    EXPECT_EQ(prompts, 1);
}
