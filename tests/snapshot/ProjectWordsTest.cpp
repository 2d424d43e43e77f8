#include "Running.h"
#include "support/ModelSeam.h"
#include "support/NonUtf8Folder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kestrava;
using test::Lines;

namespace {

// Three scenes of 2, 3 and 4 seconds on a web page.
struct ThreeScenes : test::WordsFixture {
    ThreeScenes()
    {
        DemoScript script = test::waitingScenes({2.0, 3.0, 4.0});
        for (std::size_t i = 0; i < script.steps.size(); ++i)
            script.steps[i].caption = QStringLiteral("Scene %1").arg(i + 1);
        seam(*model).setScript(script);
        seam(*model).setRegions({});
        seam(*model).setVoice({});
    }

    const DemoStep& scene(std::size_t index) const { return model->script().steps.at(index); }

    // Runs a history word and checks its line against the scene count it left.
    void expectHistory(const QString& line)
    {
        const Lines printed = lines.run(line);
        const QString word = line.section(u' ', 0, 0);
        EXPECT_EQ(
            printed, Lines{word + QStringLiteral(": %1 steps, 0 clips, MP4 false").arg(model->script().steps.size())});
    }
};

} // namespace

TEST(ProjectWords, EditScenesThroughTheModelsOwnSteps)
{
    ThreeScenes f;
    const QUuid first = f.scene(0).id;
    struct Case {
        const char* line;
        std::function<void(const ThreeScenes&)> check;
    };
    const Case cases[] = {
        {"retime 2 0.1", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).duration, 0.5); }},
        {"retime 2 45", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).duration, 20); }},
        {"retime 2", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).duration, 20); }},
        {"retime 2 nan", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).duration, 20); }},
        {"retime 2 -3", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).duration, 0.5); }},
        {"move 1 3", [first](const ThreeScenes& s) { EXPECT_EQ(s.scene(2).id, first); }},
        {"move 3 2.9", [first](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).id, first); }},
        {"move 2 -1", [first](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).id, first); }},
        {"move 2 inf", [first](const ThreeScenes& s) { EXPECT_EQ(s.scene(1).id, first); }},
        {"text 3", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(2).caption, QStringLiteral("Scene 3")); }},
        {"text 3  two  words ",
            [](const ThreeScenes& s) { EXPECT_EQ(s.scene(2).caption, QStringLiteral(" two  words ")); }},
        {"text 9 lost", [](const ThreeScenes& s) { EXPECT_EQ(s.scene(0).caption, QStringLiteral("Scene 2")); }},
        {"duplicate 1", [](const ThreeScenes& s) { EXPECT_EQ(s.model->script().steps.size(), 4u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(c.line)), Lines{});
        c.check(f);
    }
    EXPECT_NEAR(f.lines.timed(QStringLiteral("retime 1")), 0.2, 0.02) << "retime pauses in every case";
    EXPECT_NEAR(f.lines.timed(QStringLiteral("edit 0")), 0.5, 0.02);
    EXPECT_NEAR(f.lines.timed(QStringLiteral("move 1 2")), 0, 0.02);
}

TEST(ProjectWords, EffectAddsToTheSelectedSceneUpToFourWithItsLabelAsTyped)
{
    ThreeScenes f;
    EXPECT_EQ(f.lines.run(QStringLiteral("effect badge")), Lines{});
    EXPECT_TRUE(f.scene(0).effects.empty()) << "no scene selected";
    f.model->selectStep(f.scene(1).id);
    const QString label = QStringLiteral(" two  words ") + QString(50, QLatin1Char('w'));
    for (const QString& line : {QStringLiteral("effect title"), QStringLiteral("effect badge ") + label,
             QStringLiteral("effect sparkle"), QStringLiteral("effect arrow"), QStringLiteral("effect outline"),
             QStringLiteral("effect badge fifth")}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(f.lines.run(line), Lines{});
    }
    const std::vector<StepEffect>& effects = f.scene(1).effects;
    ASSERT_EQ(effects.size(), 4u) << "an unknown kind adds nothing, a fifth is refused";
    EXPECT_EQ(effects[0].text, StepEffect::defaults(StepEffect::Kind::title).text);
    EXPECT_EQ(effects[1].text, label) << "kept exactly, past the editor's 48 characters";
    EXPECT_EQ(effects[3].kind, StepEffect::Kind::outline);
}

TEST(ProjectWords, ReportTheScriptAndTheProject)
{
    ThreeScenes f;
    EXPECT_EQ(f.lines.run(QStringLiteral("showScript")),
        (Lines{QStringLiteral("shot 1: 2.0s, 1.0x, Scene 1"), QStringLiteral("shot 2: 3.0s, 1.0x, Scene 2"),
            QStringLiteral("shot 3: 4.0s, 1.0x, Scene 3")}));
    const QString edited = f->hasChanges() ? QStringLiteral("true") : QStringLiteral("false");
    EXPECT_EQ(f.lines.run(QStringLiteral("check")),
        (Lines{QStringLiteral("states: idle idle"),
            QStringLiteral("project: shop.example, 3 scenes, 0 lines, 9.0s, edited ") + edited
                + QStringLiteral(", capture false, toolbar ready")}));

    seam(*f).editScript([](DemoScript& script) {
        script.steps[0].caption.reset();
        StepEffect badge = StepEffect::defaults(StepEffect::Kind::badge);
        badge.x = 0.25;
        badge.y = 0.75;
        script.steps[0].effects = {badge};
    });
    ZoomRegion zoom;
    zoom.stepID = f.scene(0).id;
    zoom.start = 0;
    zoom.end = 2;
    zoom.scale = 2.5;
    zoom.focus = {0.5, 0.25};
    seam(*f).setRegions({zoom});
    f->selectStep(f.scene(0).id);
    const Lines report = f.lines.run(QStringLiteral("check"));
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[2], QStringLiteral("camera: (0.5, 0.25) 2.5"));
    EXPECT_EQ(report[3], QStringLiteral("overlay: badge 0.25 0.75"));
    EXPECT_EQ(f.lines.run(QStringLiteral("showScript")).front(), QStringLiteral("shot 1: 2.0s, 2.5x, "));
}

TEST(ProjectWords, SaveAndOpenReportTheFileWork)
{
    ThreeScenes f;
    const test::TempDir folder;
    const QString path = folder.file(QStringLiteral("Demo.kestrava"));
    EXPECT_EQ(f.lines.run(QStringLiteral("saveProject ") + path),
        Lines{QStringLiteral("saveProject: ok, 3 scenes, 0 clips, 9.0s, recording false")});
    f.lines.run(QStringLiteral("delete 1"));
    EXPECT_EQ(f.lines.run(QStringLiteral("openProject ") + path),
        Lines{QStringLiteral("openProject: ok, 3 scenes, 0 clips, 9.0s, recording false")});
    EXPECT_EQ(f->title(), QStringLiteral("Demo"));
    const Lines failed
        = f.lines.run(QStringLiteral("saveProject ") + folder.file(QStringLiteral("missing/A.kestrava")));
    ASSERT_TRUE(f->fileError());
    EXPECT_EQ(failed,
        Lines{QStringLiteral("saveProject: ") + *f->fileError()
            + QStringLiteral(", 3 scenes, 0 clips, 9.0s, recording false")});
}

// In a folder whose name does not read as text, a relative path would be taken from a made-up sibling.
TEST(ProjectWords, WordsRefuseAPathThatDoesNotSurviveAsText)
{
    ThreeScenes f;
    const test::TempDir folder;
    const test::NonUtf8Folder odd(folder);
    ASSERT_TRUE(odd.made);
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(odd.bytes.constData()), 0);
    const QString sentence = QStringLiteral(
        "The file’s path holds characters that can’t be read. Rename its folder or file and try again.");
    for (const char* line :
        {"saveProject x.kestrava", "openProject x.kestrava", "export x.mp4", "showSaved x.mp4", "importMusic x.wav"}) {
        const QString text = QString::fromLatin1(line);
        EXPECT_EQ(f.lines.run(text), Lines{text.section(u' ', 0, 0) + QStringLiteral(": ") + sentence}) << line;
    }
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_TRUE(QDir(odd.link).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(odd.bytes))) << "a folder made up from the decoded name";
    EXPECT_EQ(f->script().steps.size(), 3u);
}

TEST(ProjectWords, StyleWordsTakeOnlyTheirNamesAndHoldNumbers)
{
    ThreeScenes f;
    struct Case {
        const char* line;
        std::function<bool(const VudovaModel&)> holds;
    };
    const Case cases[] = {
        {"padding -5", [](const VudovaModel& m) { return m.settings().canvasPadding == 0; }},
        {"padding 200", [](const VudovaModel& m) { return m.settings().canvasPadding == 108; }},
        {"padding nan", [](const VudovaModel& m) { return m.settings().canvasPadding == 108; }},
        {"padding", [](const VudovaModel& m) { return m.settings().canvasPadding == 108; }},
        {"frame dark", [](const VudovaModel& m) { return m.settings().frame == BrowserFrame::dark; }},
        {"frame Light", [](const VudovaModel& m) { return m.settings().frame == BrowserFrame::dark; }},
        {"captionStyle paper", [](const VudovaModel& m) { return m.settings().captionStyle == CaptionStyle::paper; }},
        {"backdrop cobalt", [](const VudovaModel& m) { return m.script().backdropPreset == BackdropPreset::cobalt; }},
        {"backdrop Dusk", [](const VudovaModel& m) { return m.script().backdropPreset == BackdropPreset::cobalt; }},
        {"theme dark", [](const VudovaModel& m) { return m.graphite(); }},
        {"theme light", [](const VudovaModel& m) { return !m.graphite(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(c.line)), Lines{});
        EXPECT_TRUE(c.holds(*f));
    }
    const bool zoom = f->settings().zoomEnabled;
    f.lines.run(QStringLiteral("toggle Zoom"));
    f.lines.run(QStringLiteral("toggle music"));
    EXPECT_EQ(f->settings().zoomEnabled, zoom);
    f.lines.run(QStringLiteral("toggle zoom"));
    EXPECT_EQ(f->settings().zoomEnabled, !zoom);
    EXPECT_EQ(f->history().undoName(), QStringLiteral("Toggle Track"));
}

TEST(HistoryWords, UndoRedoAndDeletePrintTheHistoryLine)
{
    ThreeScenes f;
    f.expectHistory(QStringLiteral("delete 0"));
    f.expectHistory(QStringLiteral("delete"));
    f.expectHistory(QStringLiteral("delete 4"));
    EXPECT_EQ(f->script().steps.size(), 3u);
    const QUuid second = f.scene(1).id;
    f.expectHistory(QStringLiteral("delete 2"));
    ASSERT_EQ(f->script().steps.size(), 2u);
    EXPECT_NE(f.scene(1).id, second);
    EXPECT_EQ(f.lines.run(QStringLiteral("undo")), Lines{QStringLiteral("undo: 3 steps, 0 clips, MP4 false")});
    EXPECT_EQ(f.scene(1).id, second);
    EXPECT_EQ(f.lines.run(QStringLiteral("redo")), Lines{QStringLiteral("redo: 2 steps, 0 clips, MP4 false")});
    EXPECT_EQ(f.lines.run(QStringLiteral("redo")), Lines{QStringLiteral("redo: 2 steps, 0 clips, MP4 false")});
    EXPECT_NEAR(f.lines.timed(QStringLiteral("undo")), 0.35, 0.02);
}

TEST(HistoryWords, UndoIsRefusedWhileLongWorkHoldsTheDocument)
{
    ThreeScenes f;
    f.lines.run(QStringLiteral("delete 1"));
    f->setPlanState(PlanState::planning());
    seam(*f).setProgressLabel(QStringLiteral("Working…"));
    ASSERT_TRUE(f->scriptLocked());
    EXPECT_EQ(f.lines.run(QStringLiteral("undo")), Lines{QStringLiteral("undo: 2 steps, 0 clips, MP4 false")});
    EXPECT_EQ(f->planState(), PlanState::planning()) << "an undo under running work would reset its state";
    EXPECT_TRUE(f->history().canUndo());
}

TEST(Interpreter, ReportsUnknownWordsAndIgnoresBlankLines)
{
    ThreeScenes f;
    for (const char* line : {"Walk", "Check", "point 1", "click 1", "drag 1 2 3", "  walk\tx  "}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(
            f.lines.run(QString::fromUtf8(line)), Lines{QStringLiteral("unknown command: ") + QString::fromUtf8(line)});
    }
    EXPECT_EQ(f.lines.run(QStringLiteral("   ")), Lines{});
    EXPECT_EQ(f.lines.run(QStringLiteral("  showScript ")).size(), 3u) << "blanks before the word are skipped";
}

TEST(Interpreter, WaitPausesForItsNumberOrOneSecond)
{
    ThreeScenes f;
    const std::pair<const char*, double> cases[] = {{"wait", 1.0}, {"wait 2.5", 2.5}, {"wait 0", 0}, {"wait -2", 0},
        {"wait nan", 0}, {"wait inf", 0}, {"wait x 0.5", 0.5}};
    for (const auto& [line, seconds] : cases) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(f.lines.timed(QString::fromUtf8(line)), seconds, 0.02);
    }
}

TEST(TimelineWords, SeekHandsAFiniteTimeToTheModel)
{
    ThreeScenes f;
    struct Case {
        const char* line;
        double playhead;
        double seconds;
    } const cases[] = {
        {"seek 4.5", 4.5, 0.25},
        {"seek", 4.5, 0},
        {"seek nan", 4.5, 0},
        {"seek inf", 4.5, 0},
        {"seek -1", 0, 0.25},
        {"seek 99", 9, 0.25},
        {"seek 0", 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const double start = f.clock.now();
        EXPECT_EQ(f.lines.run(QString::fromUtf8(c.line)), Lines{});
        EXPECT_NEAR(f.clock.now() - start, c.seconds, 0.02);
        EXPECT_DOUBLE_EQ(f->playhead(), c.playhead);
    }
}
