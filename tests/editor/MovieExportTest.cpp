/*
 * Exports real movies to a temporary folder and reads them back to check size, frame rate, length
 * and sound. Setup writes a take and a music file and builds a one-second project on them; tests
 * that must catch an export midway rebuild it at ten seconds. A helper starts the export and runs
 * the event loop until the model's state leaves "exporting", after which the test compares state
 * and file. The remaining tests cover copying a rendered first cut, exports that can't start or
 * can't write, cancelling, and destroying the model. Several of them also look for hidden working
 * entries left in the output folder.
 */
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/MediaInfo.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

using Preset = ExportSettings::Preset;
using Format = ExportSettings::Format;
using Kind = ExportState::Kind;

// What a written movie holds, as a player reads it: FFmpeg for an MP4, Qt's GIF reader for a GIF.
struct Movie {
    QSize size;
    double fps = 0;
    double duration = 0;
    bool sound = false;
};

// A file that can't be read gives a default Movie, whose empty size then fails the caller's check
// instead of stopping the run.
Movie readMovie(const QString& path, bool gif)
{
    if (!gif) {
        const MediaInfo info = probeMedia(path);
        if (!info.video)
            return {};
        return {info.video->size, info.video->frameRate, info.duration, info.audio.has_value()};
    }
    QImageReader reader(path, "gif");
    const int frames = reader.imageCount();
    // A frame has to be read before nextImageDelay() tells how long it stays on screen.
    if (reader.read().isNull())
        return {};
    // Milliseconds to seconds. The delay of one frame stands for them all: 20 frames of 50 ms give
    // 1 / 0.05 = 20 frames a second and 20 * 0.05 = 1 s.
    const double delay = reader.nextImageDelay() / 1000.0;
    return {reader.size(), 1 / delay, frames * delay, false};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A one-scene web project of `seconds` with a recorded take and music, so that movies have sound.
class MovieExportTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the media files and the project are
    // written afresh each time.
    void SetUp() override
    {
        writeIndexedMovie(movie_, 300, 30);
        writeAudioFile(music_, AudioFileKind::aac, tone(2, 220, 0.3f));
        use(1);
    }

    // Replaces the script, the take and the music together, so a test can call it again for a
    // longer project. After use(10) the scene and the take both claim 10 s, while the music stays
    // at 2 s.
    void use(double seconds)
    {
        DemoScript script;
        script.url = QUrl(QStringLiteral("https://example.com"));
        script.steps = {stepOf(StepAction::Wait{seconds}, seconds)};
        seam(*model).setScript(script);
        Recording take;
        take.rawURL = QUrl::fromLocalFile(movie_);
        take.duration = seconds;
        take.viewport = QSizeF(1440, 810);
        // The slices come from the same script, so the take's timing agrees with the scene it
        // stands for.
        take.slices = Recording::impliedSlices(script);
        seam(*model).setRecording(take);
        MusicTrack::Info info;
        info.title = QStringLiteral("Tone");
        info.fileExtension = QStringLiteral("m4a");
        // Written by hand to match the two-second tone from SetUp.
        info.duration = 2;
        model->setMusic(MusicTrack{info, QUrl::fromLocalFile(music_), Scratch::Media(music_), {}});
    }

    // The current state as a rendered first cut whose movie is `file`.
    void cutTo(const QString& file)
    {
        // The cut carries copies of the model's present recording, script, settings, regions,
        // voice and music. It therefore matches the project until one of them changes.
        seam(*model).setDraft(FirstCut{QUrl::fromLocalFile(file), *model->recording(), model->script(),
            model->settings(), model->regions(), model->voiceCues(), model->activeMusic(), model->settings().watermark,
            Scratch::Media(file)});
        // A failure here leaves just this helper, not the test that called it.
        ASSERT_TRUE(model->firstCutURL());
    }

    // Exports to `name` in the output folder and waits for the end.
    QString exported(const QString& name, bool quick = false)
    {
        const QString path = out_.file(name);
        model->exportTo(QUrl::fromLocalFile(path), quick);
        // exportTo has to change the state before it returns. If a first export left it idle, the
        // wait below would end at once and look like a finished export.
        EXPECT_NE(model->exportState(), ExportState::idle());
        // qWaitFor keeps the event loop running, which the export needs to report its progress and
        // end. The limit is five minutes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->exportState().kind != Kind::exporting; }, 300000));
        return path;
    }

    QStringList leftovers() const
    {
        // QDir::Hidden is needed because names that start with a dot are hidden on Unix and would
        // be left out of the list.
        return QDir(out_.path()).entryList({QStringLiteral(".kestrava*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Order matters: the two paths below are built from this folder, so it comes first. The model
    // comes last and is destroyed first, while both folders still exist.
    TempDir media_;
    TempDir out_;
    const QString movie_ = media_.file(QStringLiteral("take.mp4"));
    const QString music_ = media_.file(QStringLiteral("music.m4a"));
    ModelFixture model;
};

TEST_F(MovieExportTest, RendersEachPresetAndShape)
{
    struct Case {
        const char* name;
        AspectRatio aspect;
        ExportSettings settings;
        bool quick;
        QSize size;
        double fps;
        bool sound;
    };
    // The resolution sets the short side: 1080 gives 1920 x 1080 in landscape and 1080 x 1920 in
    // portrait. In the GIF rows the short side is held to 540 and the rate to 20, so a request for
    // 1080 at 60 gives 960 x 540 at 20. At 480 the long side is 480 * 16 / 9 = 853.3, written as
    // 853.
    const std::vector<Case> cases{
        {"x", AspectRatio::landscape, {Preset::x, Format::mp4, 1080, 60}, false, {1920, 1080}, 60, true},
        {"reels", AspectRatio::portrait, {Preset::reels, Format::mp4, 1080, 60}, false, {1080, 1920}, 60, true},
        {"master4K", AspectRatio::square, {Preset::master4K, Format::mp4, 2160, 60}, false, {2160, 2160}, 60, true},
        {"quick, whatever the settings", AspectRatio::landscape, {Preset::master4K, Format::gif, 2160, 60}, true,
            {1920, 1080}, 30, true},
        {"GIF at 1080", AspectRatio::landscape, {Preset::custom, Format::gif, 1080, 60}, false, {960, 540}, 20, false},
        {"portrait GIF", AspectRatio::portrait, {Preset::custom, Format::gif, 1080, 30}, false, {540, 960}, 20, false},
        {"square GIF", AspectRatio::square, {Preset::custom, Format::gif, 540, 20}, false, {540, 540}, 20, false},
        {"GIF at 480", AspectRatio::landscape, {Preset::custom, Format::gif, 480, 20}, false, {853, 480}, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam(*model).editScript([&](DemoScript& script) { script.aspectRatio = c.aspect; });
        model->setExportSettings(c.settings);
        // A quick export writes an MP4 even when the settings ask for a GIF, so the file ending
        // and the reader depend on both.
        const bool gif = c.settings.format == Format::gif && !c.quick;
        const QString path = exported(QString::fromLatin1(c.name) + (gif ? ".gif" : ".mp4"), c.quick);
        // One model serves all the rows, so its state may still be "done" from the row before.
        // Comparing the URL proves that this row's file was the one finished.
        ASSERT_EQ(model->exportState(), ExportState::done(QUrl::fromLocalFile(path))) << model->exportState().message.toStdString();
        EXPECT_EQ(model->savedFormat(), gif ? Format::gif : Format::mp4);
        const Movie movie = readMovie(path, gif);
        EXPECT_EQ(movie.size, c.size);
        EXPECT_NEAR(movie.fps, c.fps, 0.5);
        EXPECT_NEAR(movie.duration, 1, 0.1);
        EXPECT_EQ(movie.sound, c.sound);
        // An export, a quick one included, must not write the values it used back into the stored
        // settings.
        EXPECT_EQ(model->exportSettings(), c.settings);
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(MovieExportTest, AMatchingFirstCutIsCopied)
{
    const QString cut = media_.file(QStringLiteral("cut.mp4"));
    // At 160 x 90 the cut is far from the 1920 x 1080 that a render would give, so equal bytes can
    // come only from a copy.
    writeIndexedMovie(cut, 12, 30, {160, 90});
    cutTo(cut);
    // Puts a file at the destination, so the copy also has to replace an existing export.
    const QString earlier = out_.write(QStringLiteral("Copied.mp4"), "an older export");
    EXPECT_EQ(contents(exported(QStringLiteral("Copied.mp4"), true)), contents(cut));

    // Any preset at the first cut's format, size and rate copies it too; another rate renders anew.
    model->setExportSettings({Preset::master4K, Format::mp4, 1080, 30});
    EXPECT_EQ(contents(exported(QStringLiteral("Also.mp4"))), contents(cut));
    model->setExportSettings({Preset::x, Format::mp4, 1080, 60});
    const MediaInfo rendered = probeMedia(exported(QStringLiteral("Rendered.mp4")));
    EXPECT_EQ(rendered.video->size, QSize(1920, 1080));
    EXPECT_TRUE(leftovers().isEmpty());
    Q_UNUSED(earlier);
}

// Tries three blockers in turn: an export already running, a file operation in progress and no
// recording. The state must stay exactly as it was, not turn into a failure.
TEST_F(MovieExportTest, AnExportThatCannotStartDoesNothing)
{
    model->setExportState(ExportState::exporting(0.5));
    model->exportTo(QUrl::fromLocalFile(out_.file(QStringLiteral("a.mp4"))), false);
    EXPECT_EQ(model->exportState(), ExportState::exporting(0.5));

    model->setExportState(ExportState::idle());
    seam(*model).setFileStatus(QStringLiteral("Saving project…"));
    model->exportTo(QUrl::fromLocalFile(out_.file(QStringLiteral("b.mp4"))), false);
    EXPECT_EQ(model->exportState(), ExportState::idle());

    // Clears the previous blocker, so that the missing recording alone stops the next export.
    seam(*model).setFileStatus(std::nullopt);
    seam(*model).setRecording(std::nullopt);
    model->exportTo(QUrl::fromLocalFile(out_.file(QStringLiteral("c.mp4"))), false);
    EXPECT_EQ(model->exportState(), ExportState::idle());
    EXPECT_TRUE(QDir(out_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(MovieExportTest, ADestinationThatCannotBeWrittenFailsWithItsSentence)
{
    // A folder with the movie's name blocks the destination, though the parent folder exists and
    // can be written to.
    QDir(out_.path()).mkdir(QStringLiteral("Taken.mp4"));
    const struct {
        QString name;
        QString sentence;
    } cases[] = {
        {QStringLiteral("missing/Demo.mp4"), QStringLiteral("The file or its folder doesn’t exist.")},
        {QStringLiteral("Taken.mp4"), QStringLiteral("The file couldn’t be written.")},
    };
    for (const auto& c : cases) {
        // The wait ends on failure as well as success, so the returned path is ignored and the
        // state is checked.
        exported(c.name);
        EXPECT_EQ(model->exportState(), ExportState::failed(c.sentence)) << c.name.toStdString();
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(MovieExportTest, CancellingLeavesNothingBehind)
{
    // Ten seconds at 2160 lines and 60 frames a second keep the export busy long enough to be
    // caught midway.
    use(10);
    model->setExportSettings({Preset::master4K, Format::mp4, 2160, 60});
    const QString path = out_.write(QStringLiteral("Demo.mp4"), "an older export");
    model->exportTo(QUrl::fromLocalFile(path), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->exportState().progress > 0; }, 120000));
    // Shows that the working entry exists during the export, which gives the empty check at the
    // end its meaning.
    EXPECT_FALSE(leftovers().isEmpty());
    model->cancelExport();
    // Cancelling is a request: the state may stay "exporting" until the work has stopped, so the
    // test waits before it looks at the files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->exportState().kind != Kind::exporting; }, 120000));
    EXPECT_EQ(model->exportState(), ExportState::idle());
    // The older export survives because the destination isn't touched until a movie is complete.
    EXPECT_EQ(contents(path), QByteArray("an older export"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(MovieExportTest, ShuttingDownDuringAnExportRemovesItsFolder)
{
    use(10);
    model->setExportSettings({Preset::master4K, Format::mp4, 2160, 60});
    model->exportTo(QUrl::fromLocalFile(out_.file(QStringLiteral("Demo.mp4"))), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->exportState().progress > 0; }, 120000));
    // Destroys the model while it renders. No events are processed afterwards, so the destructor
    // itself has to have the working files removed by the time it returns.
    model.model.reset();
    EXPECT_TRUE(QDir(out_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(MovieExportTest, LateProgressAndEachSaveKeepTheirPlace)
{
    model->setExportSettings({Preset::x, Format::mp4, 720, 30});
    const QUuid before = model->saveID();
    const QString path = exported(QStringLiteral("Demo.mp4"));
    // Delivers events still queued after the end. A late progress report among them must not turn
    // "done" back into "exporting".
    QCoreApplication::processEvents();
    EXPECT_EQ(model->exportState(), ExportState::done(QUrl::fromLocalFile(path)));
    const QUuid first = model->saveID();
    EXPECT_NE(first, before);
    // Saves to the same path with the same script, so a new ID has to come from the save itself
    // and not from a changed destination.
    model->saved(QUrl::fromLocalFile(path), model->script(), false, Format::mp4);
    EXPECT_NE(model->saveID(), first);
}

} // namespace
