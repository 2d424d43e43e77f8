#include "Running.h"
#include "fakes/AudioFixtures.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::Lines;

namespace {

// Two scenes of 2 and 3 seconds, with a 2-second WAV to import beside them.
struct TwoScenes : test::WordsFixture {
    test::TempDir folder;
    QString wav;

    TwoScenes()
    {
        seam(*model).setScript(test::waitingScenes({2.0, 3.0}));
        seam(*model).setVoice({});
        const std::string bytes = test::wavFile(test::sineTone(2.0, 44100, 2), 44100);
        wav = folder.write(QStringLiteral("bed.wav"), QByteArray::fromStdString(bytes));
    }
};

} // namespace

TEST(MusicWords, ImportReportsTheTrackAndTheActionsChangeIt)
{
    TwoScenes f;
    EXPECT_EQ(f.lines.run(QStringLiteral("musicInfo")), Lines{QStringLiteral("music issue: none")});
    EXPECT_EQ(f.lines.run(QStringLiteral("importMusic ") + f.wav),
        (Lines{
            QStringLiteral("music: 2.0s, level 0.26, duck true, enabled true"), QStringLiteral("music issue: none")}));
    EXPECT_EQ(f->undoName(), QStringLiteral("Add Music"));

    struct Case {
        const char* line;
        const char* report;
    } const cases[] = {
        {"music 0.4", "music: 2.0s, level 0.4, duck true, enabled true"},
        {"music loud", "music: 2.0s, level 0.4, duck true, enabled true"},
        {"music nan", "music: 2.0s, level 0.4, duck true, enabled true"},
        {"music toggle", "music: 2.0s, level 0.4, duck true, enabled false"},
        {"music duck", "music: 2.0s, level 0.4, duck false, enabled false"},
        {"music Toggle", "music: 2.0s, level 0.4, duck false, enabled false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_NEAR(f.lines.timed(QString::fromUtf8(c.line)), 0.35, 0.02) << "every music word pauses";
        EXPECT_EQ(f.lines.run(QStringLiteral("musicInfo")).front(), QString::fromUtf8(c.report));
    }
    f->setShowEffects(true);
    EXPECT_EQ(f.lines.run(QStringLiteral("music show")), Lines{});
    EXPECT_TRUE(f->showMusic());
    EXPECT_FALSE(f->showEffects()) << "show closes the other tools first";
    f.lines.run(QStringLiteral("music remove"));
    EXPECT_EQ(f.lines.run(QStringLiteral("musicInfo")), Lines{QStringLiteral("music issue: none")});

    const Lines failed = f.lines.run(QStringLiteral("importMusic ") + f.folder.file(QStringLiteral("none.wav")));
    ASSERT_TRUE(f->musicIssue());
    EXPECT_EQ(failed, Lines{QStringLiteral("music issue: ") + *f->musicIssue()}) << "a failed import prints its text";
}

TEST(MusicWords, StyleAndModeTakeTheirArgumentsAsTheyStand)
{
    TwoScenes f;
    EXPECT_EQ(f.lines.run(QStringLiteral("musicStyle slow strings")), Lines{});
    EXPECT_EQ(f->musicBrief(), (MusicBrief{MusicMood::custom, QStringLiteral("slow strings"), std::nullopt}));
    f.lines.run(QStringLiteral("musicStyle"));
    EXPECT_EQ(f->musicBrief(), (MusicBrief{MusicMood::custom, QString(), std::nullopt}));

    const std::pair<const char*, EditorMode> modes[] = {{"mode live", EditorMode::live},
        {"mode Live", EditorMode::review}, {"mode live", EditorMode::live}, {"mode", EditorMode::review}};
    for (const auto& [line, mode] : modes) {
        SCOPED_TRACE(line);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(line)), Lines{});
        EXPECT_EQ(f->mode(), mode);
    }
}

TEST(MusicWords, PlayTakesAnyFiniteTime)
{
    TwoScenes f;
    struct Case {
        const char* line;
        double seconds;
        const char* printed;
    } const cases[] = {
        {"play", 1.0, ", playing true, voice idle"},
        {"play 2.5", 2.5, ", playing true, voice idle"},
        {"play -1", 0, ", playing true, voice idle"},
        {"play inf", 0, nullptr},
        {"play nan", 0, nullptr},
        {"run inf", 0, nullptr},
        {"run nan", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        f->seek(0);
        const double start = f.clock.now();
        const Lines printed = f.lines.run(QString::fromUtf8(c.line));
        EXPECT_NEAR(f.clock.now() - start, c.seconds, 0.05);
        if (!c.printed) {
            EXPECT_EQ(printed, Lines{});
            continue;
        }
        ASSERT_EQ(printed.size(), 1u);
        const QString playhead = printed.front().section(u' ', 2, 2).chopped(1);
        EXPECT_TRUE(printed.front().startsWith(QStringLiteral("play: playhead ")));
        EXPECT_TRUE(printed.front().endsWith(QString::fromUtf8(c.printed))) << printed.front().toStdString();
        EXPECT_NEAR(playhead.toDouble(), c.seconds, 0.05) << "the playhead, as a clock value";
        EXPECT_FALSE(f->isPlaying()) << "play pauses after its picture";
    }
    const Lines run = f.lines.run(QStringLiteral("run -2"));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_TRUE(run.front().startsWith(QStringLiteral("run: "))) << run.front().toStdString();
}

TEST(MusicWords, FitAndLoopReportTheScenesAndThePlayhead)
{
    TwoScenes f;
    EXPECT_EQ(f.lines.run(QStringLiteral("fit")), Lines{QStringLiteral("fit: durations [2.0, 3.0], 0 conflicts")});
    seam(*f).editScript([](DemoScript& script) {
        script.steps.resize(1);
        script.steps[0].duration = 0.5;
    });
    const Lines loop = f.lines.run(QStringLiteral("loopMix"));
    ASSERT_EQ(loop.size(), 1u);
    // A 0.5-second video seeks to 0 and wraps three times in 1.6 seconds instead of stopping at its end.
    EXPECT_TRUE(loop.front().startsWith(QStringLiteral("loop: "))) << loop.front().toStdString();
    EXPECT_TRUE(loop.front().endsWith(QStringLiteral(", playing true, idle"))) << loop.front().toStdString();
    EXPECT_NEAR(loop.front().section(u' ', 1, 1).chopped(1).toDouble(), 0.1, 0.05);
    EXPECT_FALSE(f->loops()) << "the loop is switched off again";
    EXPECT_FALSE(f->isPlaying());
}
