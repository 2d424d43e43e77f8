#include "model/SampleProject.h"

#include "base/AppInfo.h"
#include "model/ProjectSetup.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(SampleProject, ScriptIsTheSixStepFifteenSecondSample)
{
    const DemoScript script = SampleProject::script();
    EXPECT_EQ(script.url, AppInfo::sampleURL());
    EXPECT_EQ(script.url.toString(), QStringLiteral("vudova://sample"));
    EXPECT_EQ(script.aspectRatio, AspectRatio::landscape);
    EXPECT_EQ(script.backdropPreset, BackdropPreset::cobalt);
    EXPECT_FALSE(script.capture);
    ASSERT_EQ(script.steps.size(), 6U);
    EXPECT_DOUBLE_EQ(script.totalDuration(), 15);
    EXPECT_EQ(script.steps[2].action,
        StepAction(StepAction::Type{QStringLiteral("Project name"), QStringLiteral("Q4 Launch")}));
    EXPECT_EQ(script.steps[4].action, StepAction(StepAction::Zoom{1.8, QStringLiteral("#revenue-chart")}));
    EXPECT_EQ(script.steps[5].action, StepAction(StepAction::Wait{1.5}));
    EXPECT_FALSE(script.steps[5].narration);
    EXPECT_FALSE(script.steps[1].caption);
    ASSERT_EQ(script.steps[4].effects.size(), 1U);
    const StepEffect& badge = script.steps[4].effects[0];
    EXPECT_EQ(badge.kind, StepEffect::Kind::badge);
    EXPECT_EQ(badge.text, QStringLiteral("Q4 Launch"));
    EXPECT_DOUBLE_EQ(badge.x, 0.555);
    EXPECT_DOUBLE_EQ(badge.y, 0.2);
    EXPECT_EQ(badge.color, StepEffect::Tint::mint);

    const DemoScript again = SampleProject::script();
    EXPECT_NE(again.steps[0].id, script.steps[0].id);
    EXPECT_NE(again.steps[4].effects[0].id, badge.id);
    EXPECT_EQ(AppInfo::captureURL().toString(), QStringLiteral("vudova://capture"));
}

TEST(SampleProject, ZoomRegionsOfTheSample)
{
    const DemoScript script = SampleProject::script();
    const auto regions = SampleProject::zoomRegions(script, {});
    ASSERT_EQ(regions.size(), 4U);
    const struct {
        int step;
        double start, end;
        std::optional<double> scale;
    } expected[] = {{1, 3.1, 5.0, {}}, {2, 5.6, 8.0, {}}, {3, 8.6, 10.5, {}}, {4, 10.5, 13.5, 1.8}};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(regions[i].stepID, script.steps[expected[i].step].id);
        EXPECT_NEAR(regions[i].start, expected[i].start, 1e-9);
        EXPECT_NEAR(regions[i].end, expected[i].end, 1e-9);
        EXPECT_EQ(regions[i].scale, expected[i].scale);
        EXPECT_EQ(regions[i].focus, QPointF(0.5, 0.5));
        EXPECT_FALSE(regions[i].manualFocus);
    }
    EXPECT_NE(regions[0].id, regions[1].id);

    const auto focused = SampleProject::zoomRegions(script, {{script.steps[4].id, QPointF(0.7, 0.3)}});
    EXPECT_EQ(focused[3].focus, QPointF(0.7, 0.3));
    EXPECT_EQ(focused[0].focus, QPointF(0.5, 0.5));
}

TEST(SampleProject, ClickLeadGrowsWithTheStep)
{
    const struct {
        double duration, start;
    } cases[] = {{1, 0.1}, {0.5, 0}, {0.75, 0}, {4, 0.6}, {2.25, 0.6}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.duration);
        DemoScript script;
        script.steps = {test::stepOf(StepAction::Click{QStringLiteral("Go")}, item.duration),
            test::stepOf(StepAction::Hover{QStringLiteral("Go")}, 1), test::stepOf(StepAction::Scroll{}, 1)};
        const auto regions = SampleProject::zoomRegions(script, {});
        ASSERT_EQ(regions.size(), 1U);
        EXPECT_NEAR(regions[0].start, item.start, 1e-9);
        EXPECT_NEAR(regions[0].end, item.duration, 1e-9);
    }
}

TEST(ProjectSetup, WebsiteAddressRules)
{
    const struct {
        const char* typed;
        const char* url; // empty: none
    } cases[] = {
        {"  example.com/pricing \n", "https://example.com/pricing"},
        {"localhost:3000", "http://localhost:3000"},
        {"LocalHost:3000/Docs", "http://localhost:3000/Docs"},
        {"127.0.0.1/app/Start", "http://127.0.0.1/app/Start"},
        {"0.0.0.0:8080", "http://0.0.0.0:8080"},
        {"[::1]:5173", "http://[::1]:5173"},
        {"localhostile.com", "https://localhostile.com"},
        {"example.com:8080/a", "https://example.com:8080/a"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://example.com", "https://example.com"},
        {"ftp://example.com", ""},
        {"vudova://sample", ""},
        {"http://", ""},
        {"https://user@example.com", ""},
        {"https://user:secret@example.com", ""},
        {"https://:secret@example.com", ""},
        {"example.com:0", ""},
        {"example.com:70000", ""},
        {"exa mple.com", ""},
        {"example.com\tpath", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed);
        ProjectSetup setup;
        setup.source = ProjectSetup::Source::website;
        setup.address = QString::fromUtf8(item.typed);
        const auto url = setup.website();
        if (*item.url == 0) {
            EXPECT_FALSE(url) << url->toString().toStdString();
        } else {
            ASSERT_TRUE(url);
            EXPECT_EQ(url->toString().toStdString(), item.url);
        }
    }
}

TEST(ProjectSetup, ProjectForSampleAndWebsite)
{
    ProjectSetup setup;
    setup.source = ProjectSetup::Source::sample;
    setup.aspect = AspectRatio::portrait;
    setup.backdrop = BackdropPreset::dusk;
    const auto sample = setup.project();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->steps.size(), 6U);
    EXPECT_EQ(sample->aspectRatio, AspectRatio::portrait);
    EXPECT_EQ(sample->backdropPreset, BackdropPreset::dusk);
    EXPECT_EQ(sample->url, AppInfo::sampleURL());

    setup.source = ProjectSetup::Source::website;
    setup.address = QStringLiteral("ftp://example.com");
    EXPECT_FALSE(setup.project());

    setup.address = QStringLiteral(" shop.example.com ");
    const auto site = setup.project();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->url, QUrl(QStringLiteral("https://shop.example.com")));
    ASSERT_EQ(site->steps.size(), 1U);
    EXPECT_TRUE(site->steps[0].action.is<StepAction::Navigate>());
    EXPECT_DOUBLE_EQ(site->steps[0].duration, 2.5);
    EXPECT_FALSE(site->steps[0].caption);
    EXPECT_FALSE(site->steps[0].narration);
    EXPECT_TRUE(site->steps[0].effects.empty());
    EXPECT_EQ(site->aspectRatio, AspectRatio::portrait);
    EXPECT_FALSE(site->capture);
}
