/*
 * Checks how a brief, made of a product, a note and reviewed cues, is turned into a page overview
 * and how a written answer is put back into the recorded script. Cues and steps are tied by id,
 * while the scenes of an answer point at cues by index. The helpers build matching sets of these,
 * and the tests then break one link or hand in text that is too long or blank. A refusal is a
 * PlannerError whose payload tells a changed project from an incomplete answer.
 */
#include "capture/WalkthroughBrief.h"

#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

const QString changed = QStringLiteral("This recording changed. Review the scenes and try again.");
const QString uncovered = QStringLiteral("The script did not cover this recording. Keep the local edit or try again.");

WalkthroughCue cue(QString label = {}, QString spoken = {}, std::optional<QPointF> point = std::nullopt)
{
    WalkthroughCue c;
    c.id = QUuid::createUuid();
    c.label = std::move(label);
    c.spoken = std::move(spoken);
    c.point = point;
    return c;
}

DemoStep waitStep(QUuid id, double seconds)
{
    DemoStep step;
    step.id = id;
    step.action = StepAction::Wait{seconds};
    step.duration = seconds;
    return step;
}

// A walkthrough script with one step per cue.
DemoScript scriptFor(const std::vector<WalkthroughCue>& cues)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("vudova://capture"));
    script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Old name"), QUuid::createUuid()};
    // Durations run 2, 3, 4 and so on, so a result that mixed up its steps would fail the duration
    // checks.
    double seconds = 2;
    for (const WalkthroughCue& c : cues)
        script.steps.push_back(waitStep(c.id, seconds++));
    return script;
}

VideoDirection::Scene line(int index, QString caption, QString narration = {})
{
    VideoDirection::Scene scene;
    scene.index = index;
    scene.caption = std::move(caption);
    scene.narration = std::move(narration);
    return scene;
}

VideoDirection answer(std::vector<VideoDirection::Scene> scenes, std::optional<int> proof = std::nullopt)
{
    VideoDirection direction;
    direction.scenes = std::move(scenes);
    direction.proof = proof;
    return direction;
}

// Fails the test unless script() throws a PlannerError of kind invalidPlan with exactly this
// payload. An exception of another type is not caught here and is left to GoogleTest to report.
void expectFailure(
    const WalkthroughBrief& brief, const DemoScript& base, const VideoDirection& direction, const QString& message)
{
    try {
        brief.script(base, direction);
        ADD_FAILURE() << "expected " << message.toStdString();
    } catch (const PlannerError& error) {
        EXPECT_EQ(error.kind(), PlannerError::Case::invalidPlan);
        EXPECT_EQ(error.payload(), message);
        EXPECT_EQ(error.sentence(), QStringLiteral("Could not read the generated plan. ") + message);
    }
}

} // namespace

TEST(WalkthroughBrief, CanWrite)
{
    struct Case {
        const char* name;
        WalkthroughBrief brief;
        bool expected;
    };
    // Writing needs a product that is not blank plus one source of content: a note, or a cue with
    // a label or spoken words. White space counts as blank, so the note of spaces and a line break
    // passes only through its labelled cue.
    const Case cases[] = {
        {"blank product", {QStringLiteral("   "), QStringLiteral("A full note"), {cue(QStringLiteral("Save"))}}, false},
        {"note", {QStringLiteral("Acme"), QStringLiteral("Shows the export"), {}}, true},
        {"labelled cue", {QStringLiteral("Acme"), QStringLiteral(" \n "), {cue(QStringLiteral("Export"))}}, true},
        {"spoken cue", {QStringLiteral("Acme"), {}, {cue({}, QStringLiteral("here we save"))}}, true},
        {"blank cues", {QStringLiteral("Acme"), {}, {cue(QStringLiteral("  ")), cue(QStringLiteral("\n"))}}, false},
        {"no cues", {QStringLiteral("Acme"), {}, {}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.brief.canWrite(), c.expected) << c.name;
}

TEST(WalkthroughBrief, OverviewListsTheFirstEightScenes)
{
    WalkthroughBrief brief;
    brief.product = QString(QLatin1Char('P')).repeated(120);
    brief.description = QString(QLatin1Char('d')).repeated(300);
    // Three special cues and the six below make nine, one more than the overview holds. A cue with
    // a point becomes an action, one without a heading.
    brief.cues = {cue(QStringLiteral("  Open board  "), QStringLiteral("two\n\n  words"), QPointF(10, 20)),
        cue(QStringLiteral("Heading"), QStringLiteral(" \n ")), cue(QStringLiteral(" \t "))};
    for (int i = 0; i < 6; ++i)
        brief.cues.push_back(cue(QStringLiteral("Scene label %1").arg(i)));

    const PageOverview overview = brief.overview();
    EXPECT_EQ(overview.title, QString(QLatin1Char('P')).repeated(100));
    EXPECT_EQ(overview.summary, QString(QLatin1Char('d')).repeated(240));
    ASSERT_EQ(overview.sections.size(), 8u);
    EXPECT_EQ(overview.sections[0].label, QStringLiteral("Open board"));
    EXPECT_EQ(overview.sections[0].role, QStringLiteral("action"));
    EXPECT_EQ(overview.sections[0].spoken, QStringLiteral("two words"));
    EXPECT_EQ(overview.sections[1].role, QStringLiteral("heading"));
    EXPECT_EQ(overview.sections[1].spoken, std::nullopt);
    // A blank label is replaced by the scene's position counted from one, so index 2 reads Scene
    // 3.
    EXPECT_EQ(overview.sections[2].label, QStringLiteral("Scene 3"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(overview.sections[size_t(i)].index, i);
        EXPECT_EQ(overview.sections[size_t(i)].top, i);
    }
    // Text limits count user-perceived characters.
    brief.cues = {cue(QString::fromUtf8("e\xCC\x81").repeated(101))};
    // The letter and its combining accent are two UTF-16 units but one character, so the cut from
    // 101 to 100 keeps 200 units and splits no pair.
    EXPECT_EQ(brief.overview().sections[0].label, QString::fromUtf8("e\xCC\x81").repeated(100));
}

TEST(WalkthroughBrief, ScriptCaptionsAndNarratesEveryScene)
{
    const std::vector<WalkthroughCue> cues{cue(), cue(), cue()};
    DemoScript base = scriptFor(cues);
    // A step without a cue between the reviewed ones keeps its own words.
    DemoStep extra = waitStep(QUuid::createUuid(), 4);
    extra.caption = QStringLiteral("Kept caption");
    extra.narration = QStringLiteral("Kept narration");
    // Moves the second and third cue to steps 2 and 3. The lines of the answer still use cue
    // indexes 0 to 2, so applying them by step position would overwrite the extra step.
    base.steps.insert(base.steps.begin() + 1, extra);

    const WalkthroughBrief brief{QStringLiteral("Acme: Board/Planner\n"), {}, cues};
    const QString longCaption = QString(QLatin1Char('c')).repeated(80);
    const QString longNarration = QString(QLatin1Char('n')).repeated(130);
    // The lines arrive in the order 2, 0, 1 and must be placed by their index.
    const DemoScript result = brief.script(base,
        answer({line(2, QStringLiteral("  Export   the  board "), longNarration), line(0, longCaption),
            line(1, QStringLiteral("Share"), QStringLiteral(" Say\n hi "))}));

    ASSERT_EQ(result.steps.size(), 4u);
    // The caption of 80 characters is cut to 62, but the missing narration is filled from the
    // uncut caption, so the spoken text keeps all 80.
    EXPECT_EQ(result.steps[0].caption, QString(QLatin1Char('c')).repeated(62));
    EXPECT_EQ(result.steps[0].narration, longCaption);
    EXPECT_EQ(result.steps[1], extra);
    EXPECT_EQ(result.steps[2].caption, QStringLiteral("Share"));
    EXPECT_EQ(result.steps[2].narration, QStringLiteral("Say hi"));
    EXPECT_EQ(result.steps[3].caption, QStringLiteral("Export the board"));
    EXPECT_EQ(result.steps[3].narration, QString(QLatin1Char('n')).repeated(120));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result.steps[i].id, base.steps[i].id);
        EXPECT_EQ(result.steps[i].duration, base.steps[i].duration);
        EXPECT_EQ(result.steps[i].action, base.steps[i].action);
    }
    ASSERT_TRUE(result.capture);
    EXPECT_EQ(result.capture->name, QStringLiteral("Acme Board Planner"));
    EXPECT_EQ(result.capture->kind, base.capture->kind);
    EXPECT_EQ(result.capture->takeID, base.capture->takeID);
}

TEST(WalkthroughBrief, CaptureNameIsCleaned)
{
    const std::vector<WalkthroughCue> cues{cue()};
    const DemoScript base = scriptFor(cues);
    const auto nameFor = [&](const QString& product) {
        return WalkthroughBrief{product, {}, cues}.script(base, answer({line(0, QStringLiteral("Hi"))})).capture->name;
    };
    EXPECT_EQ(nameFor(QStringLiteral("/:/ :")), QStringLiteral("Walkthrough"));
    EXPECT_EQ(nameFor(QStringLiteral("One:Two/Three")), QStringLiteral("One Two Three"));
    // The product has 99 characters. The cut falls after the 95 letters, and the name must not end
    // in the space that follows them.
    EXPECT_EQ(nameFor(QString(QLatin1Char('a')).repeated(95) + QStringLiteral(" bcd")),
        QString(QLatin1Char('a')).repeated(95));
}

TEST(WalkthroughBrief, ScriptRefusesAChangedProject)
{
    const std::vector<WalkthroughCue> cues{cue(), cue()};
    const VideoDirection good = answer({line(0, QStringLiteral("One")), line(1, QStringLiteral("Two"))});
    const WalkthroughBrief brief{QStringLiteral("Acme"), {}, cues};

    DemoScript noCapture = scriptFor(cues);
    noCapture.capture.reset();
    expectFailure(brief, noCapture, good, changed);

    // Both ids are still present, but the steps must follow the order of the cues.
    DemoScript swapped = scriptFor(cues);
    std::swap(swapped.steps[0], swapped.steps[1]);
    expectFailure(brief, swapped, good, changed);

    DemoScript missing = scriptFor(cues);
    missing.steps.pop_back();
    expectFailure(brief, missing, good, changed);

    // One step cannot stand for two cues with the same id, even though the answer has two lines.
    expectFailure(
        WalkthroughBrief{QStringLiteral("Acme"), {}, {cues[0], cues[0]}}, scriptFor({cues[0]}), good, changed);
    expectFailure(WalkthroughBrief{QStringLiteral("Acme"), {}, {}}, scriptFor({}), answer({}), changed);

    std::vector<WalkthroughCue> nine;
    std::vector<VideoDirection::Scene> nineLines;
    // Each cue has its step and its line here, so the count of nine alone causes the refusal.
    for (int i = 0; i < 9; ++i) {
        nine.push_back(cue());
        nineLines.push_back(line(i, QStringLiteral("Scene")));
    }
    expectFailure(WalkthroughBrief{QStringLiteral("Acme"), {}, nine}, scriptFor(nine), answer(nineLines), changed);
}

TEST(WalkthroughBrief, ScriptRefusesAnAnswerThatMissesScenes)
{
    const std::vector<WalkthroughCue> cues{cue(), cue(), cue()};
    const DemoScript base = scriptFor(cues);
    const WalkthroughBrief brief{QStringLiteral("Acme"), {}, cues};
    const auto a = [](int i) { return line(i, QStringLiteral("Caption")); };
    // An answer must name every cue exactly once, with a caption that is not blank. These miss a
    // scene, repeat index 1, leave a caption blank and use the indexes 3 and -1, which lie outside
    // the three cues.
    expectFailure(brief, base, answer({a(0), a(1)}), uncovered);
    expectFailure(brief, base, answer({a(0), a(1), a(1)}), uncovered);
    expectFailure(brief, base, answer({a(0), a(1), line(2, QStringLiteral("  \n "))}), uncovered);
    expectFailure(brief, base, answer({a(0), a(1), a(3)}), uncovered);
    expectFailure(brief, base, answer({a(-1), a(1), a(2)}), uncovered);
    EXPECT_NO_THROW(brief.script(base, answer({a(2), a(0), a(1)})));
}

TEST(WalkthroughBrief, ProofStep)
{
    const std::vector<WalkthroughCue> cues{cue(), cue(), cue(), cue(), cue()};
    const WalkthroughBrief brief{QStringLiteral("Acme"), {}, cues};
    std::vector<VideoDirection::Scene> lines{
        line(0, QStringLiteral("a")), line(1, QStringLiteral("b")), line(2, QStringLiteral("c"))};
    // The proof is an index into the cues, but it counts only if the answer also has a line for
    // it. Index 3 has a cue and no line, so it gives nothing, just like 7 and -1, which have
    // neither.
    EXPECT_EQ(brief.proofStep(answer(lines, 1)), cues[1].id);
    EXPECT_EQ(brief.proofStep(answer(lines, 3)), std::nullopt);
    EXPECT_EQ(brief.proofStep(answer(lines, 7)), std::nullopt);
    EXPECT_EQ(brief.proofStep(answer(lines, -1)), std::nullopt);
    EXPECT_EQ(brief.proofStep(answer(lines)), std::nullopt);
}
