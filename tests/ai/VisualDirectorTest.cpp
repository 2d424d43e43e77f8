#include "AITesting.h"
#include "MediaFixtures.h"
#include "ai/VisualDirector.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "fakes/WireText.h"
#include "model/PlannerError.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// Two scenes of one still page: the second repeats the first's view.
class DirectTest : public testing::Test {
protected:
    DirectTest()
    {
        const QString path = dir.file(u"still.mp4"_s);
        test::writeMovie(path, 30, 10, {320, 180}, [](int) { return test::indexedPicture(99, {320, 180}); });
        take.rawURL = QUrl::fromLocalFile(path);
        take.duration = 3;
        take.viewport = QSizeF(1440, 810);
        for (const double duration : {1.5, 1.5}) {
            script.steps.push_back(test::stepOf(StepAction::Wait{1}, duration));
            script.steps.back().caption = u"Scene"_s;
        }
    }

    static FilmChoice allowing(PlannerSource source)
    {
        FilmChoice choice;
        choice.frameProvider = source;
        return choice;
    }

    VisualDirector director(PlannerSource source, const char* key, std::optional<QString> ticket = std::nullopt)
    {
        VisualDirector made;
        made.config = test::configOf(source, key, "vision-model");
        made.ticket = std::move(ticket);
        made.brief = u"Show the https://example.com/pricing page"_s;
        return made;
    }

    DirectedCut direct(const VisualDirector& made, PlannerSource allowed)
    {
        return test::awaitResult(made.direct(script, take, FilmStyle{}, true, {}, allowing(allowed), {}));
    }

    static void expectSheets(const json& images)
    {
        ASSERT_EQ(images.size(), 1u);
        const auto bytes = test::fromBase64(images[0].get<std::string>());
        ASSERT_TRUE(bytes);
        const QImage sheet = QImage::fromData(QByteArray::fromStdString(*bytes), "JPEG");
        EXPECT_EQ(sheet.size(), QSize(3 * 480 + 8, 2 * 274 - 4));
    }

    test::TempDir dir;
    DemoScript script;
    Recording take;
};

TEST_F(DirectTest, TheHostedServiceGetsTheTicketInPlaceOfTheSession)
{
    test::HostedServiceFake hosted;
    hosted.setShots(json::parse(test::twoSceneShots()));
    for (const bool ticketed : {true, false}) {
        SCOPED_TRACE(ticketed);
        const auto made = director(PlannerSource::kestrava, test::HostedServiceFake::token,
            ticketed ? std::optional(QString::fromUtf8(test::HostedServiceFake::ticket)) : std::nullopt);
        const DirectedCut cut = direct(made, PlannerSource::kestrava);
        EXPECT_EQ(cut.hero, script.steps[1].id);
        ASSERT_EQ(cut.shots.size(), 2u);
        EXPECT_EQ(cut.shots.at(script.steps[0].id).framing, std::nullopt);
        EXPECT_EQ(cut.shots.at(script.steps[1].id).framing, ShotPlan::Framing::detail); // a repeated view

        const auto request = hosted.requests("direct-shots").back();
        const json body = json::parse(request.body);
        EXPECT_EQ(body["model"], "vision-model");
        EXPECT_EQ(body.contains("ticket"), ticketed);
        EXPECT_EQ(request.hasHeader("authorization"), !ticketed);
        if (ticketed) {
            EXPECT_EQ(body["ticket"], test::HostedServiceFake::ticket);
        } else {
            EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + test::HostedServiceFake::token);
        }
        // Sent as written: no slash is escaped.
        EXPECT_EQ(request.body.find("\\/"), std::string::npos);
        EXPECT_EQ(body["movie"]["context"]["brief"], "Show the https://example.com/pricing page");
        EXPECT_EQ(body["movie"]["context"]["rows"], json::array({2}));
        const json& scenes = body["movie"]["context"]["scenes"];
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[0]["sameView"], false);
        EXPECT_EQ(scenes[1]["sameView"], true);
        expectSheets(body["movie"]["images"]);
    }

    hosted.setShots(json{{"shots", "none"}});
    EXPECT_EQ(test::failureOf(director(PlannerSource::kestrava, test::HostedServiceFake::token)
                                  .direct(script, take, FilmStyle{}, true, {}, allowing(PlannerSource::kestrava), {})),
        "Could not read the generated plan. Choose a model that supports images and structured responses.");
}

TEST_F(DirectTest, AProviderGetsTheShotInstructionsAndTheSheets)
{
    test::OpenAICompatibleFake openAI(test::OpenAICompatibleFake::Flavour::openAI);
    const auto made = director(PlannerSource::openAI, test::OpenAICompatibleFake::key);
    openAI.reply(test::OpenAICompatibleFake::completion("Here is the cut:\n" + test::twoSceneShots() + "\nEnjoy."));
    const DirectedCut cut = direct(made, PlannerSource::openAI);
    EXPECT_EQ(cut.hero, script.steps[1].id);

    const json body = openAI.lastChatBody();
    EXPECT_EQ(body["max_completion_tokens"], 3600);
    QFile instructions(qEnvironmentVariable("KESTRAVA_RESOURCES") + u"/VisualDirector.txt"_s);
    ASSERT_TRUE(instructions.open(QIODevice::ReadOnly));
    EXPECT_EQ(body["messages"][0]["content"], instructions.readAll().toStdString());
    const json& content = body["messages"][1]["content"];
    ASSERT_EQ(content.size(), 2u);
    const std::string text = content[0]["text"];
    // The context alone, with its slashes escaped.
    EXPECT_NE(text.find(R"(https:\/\/example.com\/pricing)"), std::string::npos);
    const json context = json::parse(text);
    EXPECT_EQ(context["scenes"].size(), 2u);
    EXPECT_FALSE(context.contains("images"));
    const std::string url = content[1]["image_url"]["url"];
    ASSERT_EQ(url.rfind("data:image/jpeg;base64,", 0), 0u);
    expectSheets(json::array({url.substr(23)}));

    for (const char* reply : {"No shots today.", "{ only an opening", "closing only }", "} backwards {"}) {
        SCOPED_TRACE(reply);
        openAI.reply(test::OpenAICompatibleFake::completion(reply));
        EXPECT_EQ(test::failureOf(made.direct(script, take, FilmStyle{}, true, {}, allowing(PlannerSource::openAI), {})),
            "Could not read the generated plan. This model did not return a shot list.");
    }
    openAI.reply(test::OpenAICompatibleFake::completion(R"({"shots": []})"));
    EXPECT_EQ(test::failureOf(made.direct(script, take, FilmStyle{}, true, {}, allowing(PlannerSource::openAI), {})),
        "Could not read the generated plan. Choose a model that supports images and structured responses.");
}

TEST_F(DirectTest, PicturesLeaveOnlyWithTheChoicesConsent)
{
    test::OpenAICompatibleFake openAI(test::OpenAICompatibleFake::Flavour::openAI);
    const auto made = director(PlannerSource::openAI, test::OpenAICompatibleFake::key);
    FilmChoice flat = allowing(PlannerSource::openAI);
    flat.disabled = true;
    const FilmChoice refusals[] = {FilmChoice{}, allowing(PlannerSource::kestrava), flat};
    for (const FilmChoice& choice : refusals)
        EXPECT_EQ(test::failureOf(made.direct(script, take, FilmStyle{}, true, {}, choice, {})),
            "Allow page pictures for this planner to direct the shots.");
    EXPECT_EQ(test::failureOf(director(PlannerSource::builtIn, "")
                                  .direct(script, take, FilmStyle{}, true, {}, allowing(PlannerSource::builtIn), {})),
        "Allow page pictures for this planner to direct the shots.");
    EXPECT_TRUE(openAI.chatRequests().empty());
}

} // namespace
