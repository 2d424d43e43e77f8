/*
 * Checks the small records and errors that surround planning and music: the sentences people read,
 * the stored JSON, and the prompt and length sent for generated music. Most JSON cases go through
 * the read, readError and roundTrip helpers, so a refusal shows up as a non-empty description.
 * Sentences, prompts and key orders are compared word for word, so changing a text in the model
 * means changing it here too.
 */
#include "JsonTesting.h"
#include "model/MusicBrief.h"
#include "model/MusicIssue.h"
#include "model/PageOverview.h"
#include "model/PlannerError.h"
#include "model/VideoDirection.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

TEST(PlannerErrors, Sentences)
{
    // The text given to api is shown as it is, while invalidPlan puts its own sentence in front.
    const std::pair<PlannerError, QString> cases[] = {
        {PlannerError::api(u"HTTP 500."_s), u"HTTP 500."_s},
        {PlannerError::invalidPlan(u"Missing introduction."_s),
            u"Could not read the generated plan. Missing introduction."_s},
        {PlannerError::emptyPrompt(), u"Describe the demo first."_s},
        {PlannerError::nothingUnderstood(),
            u"Use click, type, hover, scroll, zoom or wait, or choose an AI planner."_s},
        {PlannerError::missingKey(), u"Add your API key in planner settings."_s},
        {PlannerError::signedOut(), u"Sign in to Kestrava to use a hosted model."_s},
    };
    for (const auto& [error, sentence] : cases) {
        EXPECT_EQ(error.sentence(), sentence);
        // Code that knows just what() must get the same sentence, encoded as UTF-8.
        EXPECT_EQ(QString::fromUtf8(error.what()), sentence);
    }
    EXPECT_EQ(PlannerError::api(u"x"_s), PlannerError::api(u"x"_s));
    // Equal text is not enough for equality; the kind of error counts as well.
    EXPECT_FALSE(PlannerError::api(u"x"_s) == PlannerError::invalidPlan(u"x"_s));
}

TEST(MusicIssues, Sentences)
{
    EXPECT_EQ(MusicIssue::rejected(u"ElevenLabs is busy. Wait a moment and retry."_s).sentence(),
        u"ElevenLabs is busy. Wait a moment and retry."_s);
    EXPECT_EQ(MusicIssue::missingKey().sentence(), u"Connect an ElevenLabs API key to generate music."_s);
    EXPECT_EQ(MusicIssue::empty().sentence(), u"Describe the sound you want or choose a style."_s);
    EXPECT_EQ(MusicIssue::file().sentence(), u"Choose a playable mono or stereo file up to 10 minutes and 120 MB."_s);
    EXPECT_EQ(MusicIssue::file().kind(), MusicIssue::Case::file);
}

TEST(MusicBriefs, JsonAndEquality)
{
    const MusicBrief brief{MusicMood::keys, u"soft"_s, FilmGoal::founder};
    // The mood is stored as its display text, "Warm piano", and not as the enumerator's name, so
    // rewording that text would change what saved briefs contain.
    EXPECT_EQ(encodeJson(brief).dump(), R"({"mood":"Warm piano","description":"soft","filmGoal":"founder"})");
    EXPECT_EQ(roundTrip(brief), brief);
    const auto plain = read<MusicBrief>(R"({"mood":"Custom","description":"Jazz"})");
    EXPECT_FALSE(plain.filmGoal);
    // A missing goal is left out of the JSON, not written as null.
    EXPECT_FALSE(encodeJson(plain).contains("filmGoal"));
    // Mood names are matched with their case: "Custom" reads and "custom" does not.
    EXPECT_NE(readError<MusicBrief>(R"({"mood":"custom","description":""})"), "");
    EXPECT_NE(plain, (MusicBrief{MusicMood::custom, u"Jazz"_s, FilmGoal::hype}));
}

TEST(MusicBriefs, Prompts)
{
    // A prompt is this opening, then the mood's sentence or the person's own words, then an ending
    // that depends on the goal.
    const QString opening = u"Instrumental underscore for a product video. "_s;
    const QString lift
        = u"Upbeat indie pop groove, dry drums and bright clean guitar, subtle hand percussion, 118 BPM."_s;
    EXPECT_EQ(*MusicBrief({MusicMood::lift, {}, FilmGoal::founder}).prompt(),
        opening + lift + u" A warm, human groove with a sparse middle register for a speaking voice."_s
            + u" Keep space for speech. No vocals or lead solo. Resolve cleanly."_s);
    const QString goalFree = u" Start the rhythm immediately. Keep it even and leave space for spoken narration. "
                             u"Subtle development, no vocals, no lead solo or dramatic drops. Finish with a clean "
                             u"resolution."_s;
    EXPECT_EQ(*MusicBrief({MusicMood::lift, {}, std::nullopt}).prompt(), opening + lift + goalFree);
    // A custom mood gets the goal-free ending even though a goal is set, and the spaces and line
    // break around the description are trimmed.
    EXPECT_EQ(*MusicBrief({MusicMood::custom, u"  Slow jazz trio \n"_s, FilmGoal::hype}).prompt(),
        opening + u"Slow jazz trio"_s + goalFree);
    // Only spaces remain, so after trimming there is nothing to ask for and no prompt is made.
    EXPECT_FALSE(MusicBrief({MusicMood::custom, u"   "_s, std::nullopt}).prompt());
    const auto cut = MusicBrief({MusicMood::custom, QString(600, u'a'), std::nullopt}).prompt();
    // Of 600 letters the first 500 are kept; an overlong description is cut here, not refused.
    EXPECT_EQ(*cut, opening + QString(500, u'a') + goalFree);
}

TEST(MusicBriefs, Lengths)
{
    // Seconds become milliseconds held between 3000 and 60000: 2 is raised to 3000 and 95 lowered
    // to 60000. 12.3456 s is 12345.6 ms and rounds to 12346. Infinity gives the minimum, not the
    // maximum, so values that are not finite are caught before the limits apply.
    const std::pair<double, std::int64_t> cases[]
        = {{2, 3000}, {3, 3000}, {std::numeric_limits<double>::infinity(), 3000}, {std::nan(""), 3000},
            {12.3456, 12346}, {95, 60000}, {60, 60000}};
    for (const auto& [duration, ms] : cases)
        EXPECT_EQ(MusicBrief::length(duration), ms) << duration;
}

TEST(PageOverviews, RequiredKeysAndSpoken)
{
    const auto overview = read<PageOverview>(
        R"({"title":"Acme","summary":"","sections":[{"index":0,"label":"Pricing","role":"heading","top":420}]})");
    ASSERT_EQ(overview.sections.size(), 1u);
    // "spoken" may be missing and is then not written back, while the summary and a section's
    // "top" must be present, as the refusals below show.
    EXPECT_FALSE(overview.sections[0].spoken);
    EXPECT_FALSE(encodeJson(overview)["sections"][0].contains("spoken"));
    auto spoken = overview;
    spoken.sections[0].spoken = u"Here are the plans."_s;
    EXPECT_EQ(roundTrip(spoken), spoken);
    EXPECT_EQ(keysOf(encodeJson(spoken)["sections"][0]),
        (std::vector<std::string>{"index", "label", "role", "top", "spoken"}));
    EXPECT_NE(readError<PageOverview>(R"({"title":"Acme","sections":[]})"), "");
    EXPECT_NE(
        readError<PageOverview>(R"({"title":"A","summary":"","sections":[{"index":0,"label":"P","role":"text"}]})"),
        "");
}

TEST(VideoDirections, LenientHintsAndProof)
{
    // Scenes 4 and 6 both show a result, and the evidence of scene 8 is a number, which is not a
    // usable hint.
    const auto scenes = R"("scenes":[{"index":1,"caption":"a","narration":"","evidence":"setup"},)"
                        R"({"index":4,"caption":"b","narration":"","evidence":"result"},)"
                        R"({"index":6,"caption":"c","narration":"","evidence":"result"},)"
                        R"({"index":8,"caption":"d","narration":"","evidence":7}])";
    const auto base = std::string(R"({"description":"d","opening":"o","closing":"",)") + scenes;
    // A proof that names a scene, 4, is kept. Scene 7 does not exist, "4" is text and the last
    // case has no proof at all, so these three fall back to 6, the later of the two result scenes.
    const std::pair<std::string, std::optional<int>> proofs[] = {
        {base + R"(,"proof":7})", 6},
        {base + R"(,"proof":4})", 4},
        {base + R"(,"proof":"4"})", 6},
        {base + "}", 6},
    };
    for (const auto& [json, proof] : proofs)
        EXPECT_EQ(read<VideoDirection>(json).proof, proof) << json;

    // Hints of the wrong type, or null, read as absent instead of failing the whole direction.
    const auto direction = read<VideoDirection>(base + R"(,"template":5,"visualTicket":null})");
    EXPECT_FALSE(direction.filmTemplate);
    EXPECT_FALSE(direction.visualTicket);
    EXPECT_FALSE(direction.scenes[3].evidence);
    EXPECT_EQ(read<VideoDirection>(base + R"(,"template":"orbit","visualTicket":"t-1"})").filmTemplate, u"orbit"_s);

    const auto detailOnly = read<VideoDirection>(
        R"({"description":"d","opening":"o","closing":"","scenes":[{"index":2,"caption":"a","narration":"","evidence":"detail"},{"index":3,"caption":"b","narration":"","evidence":"setup"}]})");
    // With no result scene to choose, the detail scene 2 is taken ahead of the later setup scene
    // 3.
    EXPECT_EQ(detailOnly.proof, 2);
    const auto none = read<VideoDirection>(R"({"description":"d","opening":"o","closing":"","scenes":[]})");
    EXPECT_FALSE(none.proof);

    // The leniency ends at the hints: a direction without "closing" is refused, and so is a scene
    // with just an index and a caption.
    EXPECT_NE(readError<VideoDirection>(R"({"description":"d","opening":"o","scenes":[]})"), "");
    EXPECT_NE(readError<VideoDirection>(
                  R"({"description":"d","opening":"o","closing":"","scenes":[{"index":1,"caption":"a"}]})"),
        "");
}

} // namespace
