#include "export/MovieWriter.h"

#include "Unreplaceable.h"
#include "base/Cancelled.h"
#include "export/Exporter.h"
#include "export/FrameSource.h"
#include "model/ExportError.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

namespace kestrava {
namespace {

// A scene that shows the recorded page plainly: no camera moves, pointer, captions or mark.
std::shared_ptr<const VudovaScene> plainScene(QSizeF canvas, double duration)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://example.com/"));
    DemoStep step;
    step.action.value = StepAction::Wait{duration};
    step.duration = duration;
    script.steps.push_back(step);
    VudovaSettings settings;
    settings.zoomEnabled = false;
    settings.showCursor = false;
    settings.captionsEnabled = false;
    settings.clickRipple = false;
    settings.sizing = FrameSizing::fit;
    Recording take;
    take.viewport = QSizeF(320, 240);
    take.duration = duration;
    return std::make_shared<const VudovaScene>(
        script, settings, take, std::vector<ZoomRegion>{}, canvas, false, std::vector<InteractionEvent>{});
}

MovieJob jobFor(
    const QString& movie, double duration, std::int64_t fps, ExportSettings::Format format, QSizeF canvas = {480, 360})
{
    MovieJob job;
    job.picture = MediaFile{movie};
    job.duration = duration;
    job.scene = plainScene(canvas, duration);
    job.settings.format = format;
    job.settings.fps = fps;
    return job;
}

// The index shown inside the scene's page area of a decoded output frame.
int shownIndex(const QImage& frame, const VudovaScene& scene)
{
    const QRect page = scene.contentRect().toAlignedRect().adjusted(4, 4, -4, -4);
    return test::pictureIndex(frame.copy(page));
}

std::vector<int> shownIndexes(const QString& movie, const VudovaScene& scene)
{
    SequentialFrameReader reader(MediaFile{movie});
    std::vector<int> shown;
    while (auto frame = reader.next())
        shown.push_back(shownIndex(frame->image, scene));
    return shown;
}

// Top-level MP4 boxes in file order.
std::vector<std::string> topBoxes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<std::string> boxes;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        std::uint64_t size = (std::uint64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        boxes.emplace_back(bytes.constData() + at + 4, 4);
        if (size == 1 && at + 16 <= bytes.size()) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = (size << 8) | p[i];
        }
        if (size < 8)
            break;
        at += static_cast<qsizetype>(size);
    }
    return boxes;
}

std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The payload of the box at `path` (such as "moov/trak/mdia/minf/stbl/stss"), or nothing.
std::optional<QByteArray> mp4Box(const QByteArray& bytes, const std::vector<std::string>& path, size_t depth = 0)
{
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const qsizetype size = bigEndian(bytes, at);
        if (size < 8 || at + size > bytes.size())
            return std::nullopt;
        if (std::string(bytes.constData() + at + 4, 4) == path[depth]) {
            QByteArray payload = bytes.mid(at + 8, size - 8);
            if (depth + 1 == path.size())
                return payload;
            // Sample descriptions and visual sample entries carry fields before their child boxes.
            const qsizetype skip = path[depth] == "stsd" ? 8 : path[depth] == "avc1" ? 78 : 0;
            return mp4Box(payload.mid(skip), path, depth + 1);
        }
        at += size;
    }
    return std::nullopt;
}

qsizetype indexOf(const std::vector<std::string>& boxes, const std::string& name)
{
    const auto found = std::find(boxes.begin(), boxes.end(), name);
    return found == boxes.end() ? -1 : found - boxes.begin();
}

class MovieWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = dir.file("source.mp4");
        test::writeIndexedMovie(source, 30, 30);
    }

    // Files left in the test folder besides the source and `keep`.
    QStringList strayFiles(const QString& keep = {}) const
    {
        QStringList stray;
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (name != QStringLiteral("source.mp4") && name != keep)
                stray << name;
        return stray;
    }

    test::TempDir dir;
    QString source;
};

TEST(FramePlanTest, CountsFramesAtTheRateUsed)
{
    struct Case {
        double duration;
        std::int64_t fps;
        ExportSettings::Format format;
        std::int64_t used, count;
    };
    const std::vector<Case> cases{
        {10.02, 30, ExportSettings::Format::mp4, 30, 301},
        {10.02, 60, ExportSettings::Format::gif, 20, 200},
        {0, 30, ExportSettings::Format::mp4, 30, 1},
        {-3, 30, ExportSettings::Format::mp4, 30, 1},
        {0.04, 20, ExportSettings::Format::gif, 20, 1},
        {2, 15, ExportSettings::Format::gif, 15, 30},
    };
    for (const Case& c : cases) {
        const FramePlan plan = FramePlan::of(jobFor({}, c.duration, c.fps, c.format));
        EXPECT_EQ(plan.fps, c.used) << c.duration;
        EXPECT_EQ(plan.count, c.count) << c.duration;
    }
}

TEST(FramePlanTest, KeepsTheCanvasSizeMadeEvenForH264)
{
    const FramePlan mp4 = FramePlan::of(jobFor({}, 1, 30, ExportSettings::Format::mp4, {481.7, 271.2}));
    EXPECT_EQ(QSize(mp4.width, mp4.height), QSize(480, 270));
    const FramePlan gif = FramePlan::of(jobFor({}, 1, 30, ExportSettings::Format::gif, {481.7, 271.2}));
    EXPECT_EQ(QSize(gif.width, gif.height), QSize(481, 271));
}

TEST(FramePlanTest, RefusesRatesDurationsAndSizesBeforeDividing)
{
    const std::vector<MovieJob> bad{
        jobFor({}, 1, 0, ExportSettings::Format::mp4),
        jobFor({}, 1, -5, ExportSettings::Format::gif),
        jobFor({}, std::nan(""), 30, ExportSettings::Format::mp4),
        jobFor({}, std::numeric_limits<double>::infinity(), 30, ExportSettings::Format::mp4),
        jobFor({}, 1, 30, ExportSettings::Format::mp4, {0, 360}),
    };
    for (const MovieJob& job : bad) {
        try {
            FramePlan::of(job);
            ADD_FAILURE() << "accepted a job it cannot divide by";
        } catch (const ExportError& error) {
            EXPECT_EQ(error.kind(), ExportError::Case::cannotStart);
            EXPECT_TRUE(error.sentence().startsWith("Could not start the export: "));
        }
    }
}

TEST_F(MovieWriterTest, FrameSourceAnswersTheNewestFrameWithHalfAMillisecondOfTolerance)
{
    FrameSource frames(MediaFile{source});
    const auto index = [&](double t) { return test::pictureIndex(*frames.frame(t)); };
    EXPECT_EQ(index(0), 0);
    // The movie has no transparency, which the pictures' format tells drawing.
    EXPECT_EQ(frames.frame(0)->format(), QImage::Format_RGB32);
    EXPECT_EQ(index(1.0 / 30 - 0.0006), 0);
    EXPECT_EQ(index(1.0 / 30 - 0.0004), 1);
    EXPECT_EQ(index(0.5), 15);
    EXPECT_EQ(index(0.1), 15); // never backwards
    EXPECT_EQ(index(5.0), 29); // the last frame once the recording ran out
    EXPECT_EQ(index(6.0), 29);
    EXPECT_FALSE(frames.failed());
}

// The drawing holds a picture until it has the next, as a run does: the source converts a picture only once it is
// answered, so that the two take turns in the memory of two pictures.
TEST_F(MovieWriterTest, FrameSourceConvertsAPictureOnlyOnceItIsAnswered)
{
    FrameSource frames(MediaFile{source});
    std::set<const uchar*> memory;
    QImage held;
    for (int i = 0; i < 10; ++i) {
        QImage picture = *frames.frame(i / 30.0);
        EXPECT_EQ(test::pictureIndex(picture), i);
        memory.insert(picture.constBits());
        held = std::move(picture);
    }
    EXPECT_EQ(memory.size(), 2u);
    EXPECT_FALSE(frames.failed());
}

TEST_F(MovieWriterTest, WritesEveryFrameInOrderAtTheExportRate)
{
    struct Case {
        std::int64_t fps;
        std::vector<int> expected;
    };
    std::vector<int> twice;
    for (int i = 0; i < 30; ++i)
        twice.insert(twice.end(), {i, i});
    std::vector<int> skipping;
    for (int i = 0; i < 30; i += 2)
        skipping.push_back(i);
    std::vector<int> longer;
    for (int i = 0; i < 45; ++i)
        longer.push_back(std::min(i, 29));
    const std::vector<std::tuple<double, std::int64_t, std::vector<int>>> cases{
        {1.0, 60, twice}, {1.0, 15, skipping}, {1.5, 30, longer}};
    for (const auto& [duration, fps, expected] : cases) {
        const QString out = dir.file(QStringLiteral("out-%1.mp4").arg(fps));
        const MovieJob job = jobFor(source, duration, fps, ExportSettings::Format::mp4);
        std::vector<double> progress;
        Exporter::write(job, out, [&](double done) { progress.push_back(done); }, {});
        const MediaInfo info = probeMedia(out);
        ASSERT_TRUE(info.video);
        EXPECT_EQ(info.video->size, QSize(480, 360));
        EXPECT_EQ(info.video->frameCount, static_cast<std::int64_t>(expected.size()));
        EXPECT_NEAR(info.video->frameRate, static_cast<double>(fps), 0.01);
        EXPECT_NEAR(info.duration, static_cast<double>(expected.size()) / static_cast<double>(fps), 1.0 / fps);
        EXPECT_EQ(info.audioStreams, 0);
        EXPECT_EQ(shownIndexes(out, *job.scene), expected) << fps;
        ASSERT_EQ(progress.size(), expected.size());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_DOUBLE_EQ(progress.back(), 1.0);
        const std::vector<std::string> boxes = topBoxes(out);
        EXPECT_LT(indexOf(boxes, "moov"), indexOf(boxes, "mdat"));
        EXPECT_GE(indexOf(boxes, "moov"), 0);
    }
    EXPECT_EQ(strayFiles().size(), 3);
}

TEST_F(MovieWriterTest, WritesH264HighWithBt709ColourAndKeyFramesAtMostTwoSecondsApart)
{
    const QString out = dir.file("movie.mp4");
    Exporter::write(jobFor(source, 5.0, 30, ExportSettings::Format::mp4), out, {}, {});
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<std::string> table{"moov", "trak", "mdia", "minf", "stbl"};
    const auto box = [&](std::vector<std::string> tail) {
        std::vector<std::string> path = table;
        path.insert(path.end(), tail.begin(), tail.end());
        return mp4Box(bytes, path);
    };
    const std::optional<QByteArray> avcC = box({"stsd", "avc1", "avcC"});
    ASSERT_TRUE(avcC);
    EXPECT_EQ(static_cast<unsigned char>(avcC->at(1)), 100); // High profile
    const std::optional<QByteArray> colour = box({"stsd", "avc1", "colr"});
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->left(4), QByteArray("nclx"));
    EXPECT_EQ(colour->mid(4, 6), QByteArray::fromHex("000100010001")); // BT.709 primaries, transfer, matrix
    EXPECT_FALSE(box({"ctts"})) << "pictures out of order (B-frames)";
    const std::optional<QByteArray> sync = box({"stss"});
    ASSERT_TRUE(sync);
    const std::uint32_t count = bigEndian(*sync, 4);
    ASSERT_GE(count, 3u);
    std::uint32_t previous = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t sample = bigEndian(*sync, 8 + 4 * k);
        EXPECT_LE(sample - (k == 0 ? 1 : previous), 60u);
        previous = sample;
    }
    EXPECT_LE(150 + 1 - previous, 60u);
}

TEST_F(MovieWriterTest, JoinsTheSoundCutToThePicture)
{
    const QString sound = dir.file("sound.m4a");
    writeAudioFile(sound, AudioFileKind::aac, test::tone(2.0, 440));
    MovieJob job = jobFor(source, 1.0, 30, ExportSettings::Format::mp4);
    job.sound = sound;
    const QString out = dir.file("movie.mp4");
    std::vector<double> progress;
    Exporter::write(job, out, [&](double done) { progress.push_back(done); }, {});
    const MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.video);
    ASSERT_TRUE(info.audio);
    EXPECT_EQ(info.video->frameCount, 30);
    EXPECT_EQ(info.audio->sampleRate, 44100);
    EXPECT_EQ(info.audio->channels, 2);
    EXPECT_NEAR(info.audio->duration, 1.0, 1024.0 / 44100 + 0.001);
    ASSERT_EQ(progress.size(), 31u);
    EXPECT_DOUBLE_EQ(progress[29], 0.97);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_EQ(strayFiles(QStringLiteral("sound.m4a")), QStringList{QStringLiteral("movie.mp4")});
}

TEST_F(MovieWriterTest, WritesALoopingGifAtTwentyFramesASecondAtMost)
{
    MovieJob job = jobFor(source, 1.0, 60, ExportSettings::Format::gif);
    job.sound = dir.file("ignored.m4a");
    const QString out = dir.file("movie.gif");
    Exporter::write(job, out, {}, {});
    QImageReader reader(out, "gif");
    ASSERT_TRUE(reader.canRead());
    EXPECT_EQ(reader.imageCount(), 20);
    EXPECT_EQ(reader.loopCount(), -1);
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.size(), QSize(480, 360));
        EXPECT_EQ(reader.nextImageDelay(), 50);
        shown.push_back(shownIndex(frame.convertToFormat(QImage::Format_ARGB32), *job.scene));
    }
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(static_cast<int>(std::floor(i * 1.5 + 0.0005 * 30)));
    EXPECT_EQ(shown, expected);
}

TEST_F(MovieWriterTest, ReplacesAnEarlierFileOnlyWhenComplete)
{
    const QString out = dir.file("movie.mp4");
    ASSERT_TRUE(QFile::copy(source, out));
    const MovieJob job = jobFor(source, 1.0, 30, ExportSettings::Format::mp4);
    std::stop_source stop;
    const auto cancelHalfWay = [&](double done) {
        if (done >= 0.5)
            stop.request_stop();
    };
    EXPECT_THROW(Exporter::write(job, out, cancelHalfWay, stop.get_token()), Cancelled);
    EXPECT_EQ(probeMedia(out).video->size, QSize(320, 240)); // still the earlier file
    EXPECT_EQ(strayFiles(QStringLiteral("movie.mp4")), QStringList{});

    Exporter::write(job, out, {}, {});
    EXPECT_EQ(probeMedia(out).video->size, QSize(480, 360));
    EXPECT_EQ(strayFiles(QStringLiteral("movie.mp4")), QStringList{});
}

// A process killed while it writes a movie leaves its private folder beside the destination (with the movie's
// part file in it); no lock holds it any more, and the next export there removes it.
TEST_F(MovieWriterTest, AnExportRemovesWhatAKilledOneLeftBesideTheDestination)
{
    const QString left = dir.file(QStringLiteral(".kestrava-export-0b6f7c52-6a0e-4c55-9d43-2f5b8b1e7a10"));
    ASSERT_TRUE(QDir().mkdir(left));
    QFile part(left + QStringLiteral("/.Kestrava.mp4.9e3d9f8a-1c2b-4d5e-8f70-112233445566.partial"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(1 << 20, 'x'));
    part.close();
    Exporter::write(jobFor(source, 0.5, 30, ExportSettings::Format::mp4), dir.file("movie.mp4"), {}, {});
    EXPECT_EQ(strayFiles(), QStringList{QStringLiteral("movie.mp4")});
}

TEST_F(MovieWriterTest, FailsWithASentenceForBadDestinationsAndRecordings)
{
    const MovieJob job = jobFor(source, 1.0, 30, ExportSettings::Format::mp4);
    try {
        Exporter::write(job, dir.file("missing/movie.mp4"), {}, {});
        FAIL() << "wrote into a missing folder";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.sentence(), "Could not start the export: the destination folder does not exist");
    }
    // Whatever stands at the destination but a regular file this user may write is found before the encode,
    // not at the final rename, and left as it is.
    {
        const test::TempDir taken;
        for (const test::Unreplaceable& item : test::unreplaceables(taken)) {
            std::vector<double> progress;
            try {
                Exporter::write(job, item.path, [&](double done) { progress.push_back(done); }, {});
                ADD_FAILURE() << "wrote over " << item.what;
            } catch (const ExportError& error) {
                EXPECT_EQ(
                    error.sentence(), "Could not start the export: the destination is not a file that can be replaced")
                    << item.what;
            }
            EXPECT_TRUE(progress.empty()) << item.what;
            EXPECT_TRUE(test::stillThere(item)) << item.what;
        }
    }
    if (::geteuid() != 0) {
        const QString locked = dir.file("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        try {
            Exporter::write(job, locked + "/movie.mp4", {}, {});
            ADD_FAILURE() << "wrote into a read-only folder";
        } catch (const ExportError& error) {
            EXPECT_EQ(error.sentence(), "Could not start the export: the destination folder cannot be written");
        }
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString silent = dir.file("silent.m4a");
    writeAudioFile(silent, AudioFileKind::aac, test::tone(1.0, 440));
    const MovieJob noPicture = jobFor(silent, 1.0, 30, ExportSettings::Format::mp4);
    try {
        Exporter::write(noPicture, dir.file("movie.mp4"), {}, {});
        FAIL() << "exported a recording without video";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.sentence(), "The recording has no video. Run the agent again.");
    }

    MovieJob noSound = job;
    noSound.sound = source; // a movie without an audio track
    try {
        Exporter::write(noSound, dir.file("movie.mp4"), {}, {});
        FAIL() << "joined a sound file without sound";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.sentence(), "The encoder stopped: the voice track could not be added");
    }
    EXPECT_EQ(strayFiles(QStringLiteral("silent.m4a")), QStringList{});
}

ExportRequest requestFor(const QString& movie, double duration, std::int64_t fps, ExportSettings::Format format,
    std::optional<FilmStyle> film = std::nullopt)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://example.com/"));
    for (int i = 0; i < 2; ++i) {
        DemoStep step;
        step.action.value = StepAction::Wait{duration / 2};
        step.duration = duration / 2;
        step.caption = QStringLiteral("Step %1").arg(i + 1);
        script.steps.push_back(step);
    }
    VudovaSettings settings;
    settings.film = film;
    ExportRequest request;
    request.recording.rawURL = QUrl::fromLocalFile(movie);
    request.recording.duration = duration;
    request.recording.viewport = QSizeF(320, 240);
    request.recording.events
        = {{0.2, {100, 80}, false, std::nullopt}, {0.6, {200, 120}, true, QRectF(180, 100, 60, 30)}};
    request.scene = std::make_shared<const VudovaScene>(script, settings, request.recording, std::vector<ZoomRegion>{},
        QSizeF(480, 270), false, std::vector<InteractionEvent>{});
    request.settings.format = format;
    request.settings.fps = fps;
    return request;
}

MusicTrack musicOf(const QString& path, bool enabled, double volume)
{
    MusicTrack music{{}, QUrl::fromLocalFile(path), Scratch::Media(path), {}};
    music.info.title = QStringLiteral("Bed");
    music.info.fileExtension = QStringLiteral("m4a");
    music.info.duration = 2;
    music.info.volume = volume;
    music.info.enabled = enabled;
    return music;
}

TEST_F(MovieWriterTest, ExportsTheVoiceAndEnabledMusicWithThePicture)
{
    const QString line = dir.file("line.m4a");
    writeAudioFile(line, AudioFileKind::aac, test::tone(0.5, 440));
    const QString bed = dir.file("bed.m4a");
    writeAudioFile(bed, AudioFileKind::aac, test::tone(2.0, 330, 0.2f));
    ExportRequest request = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    request.voice = {{QUrl::fromLocalFile(line), 0.25, std::nullopt, std::nullopt}};
    request.music = musicOf(bed, true, 0.4);
    const QString out = dir.file("movie.mp4");
    Exporter::exportMovie(request, out, {}, {});
    const MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.video);
    ASSERT_TRUE(info.audio);
    EXPECT_EQ(info.video->frameCount, 30);
    EXPECT_EQ(info.video->size, QSize(480, 270));
    EXPECT_NEAR(info.audio->duration, 1.0, 1024.0 / 44100 + 0.001);
    EXPECT_EQ(QDir(Scratch::directory()).entryList({"export-*"}, QDir::Files), QStringList{});
}

TEST_F(MovieWriterTest, ASoundTrackThatCannotBeMixedFailsTheExportAndLeavesNothing)
{
    const QString broken = dir.file("broken.m4a");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a sound file");
    file.close();
    ExportRequest request = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    request.voice = {{QUrl::fromLocalFile(broken), 0.25, std::nullopt, std::nullopt}};
    const QString out = dir.file("movie.mp4");
    EXPECT_ANY_THROW(Exporter::exportMovie(request, out, {}, {}));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(QDir(Scratch::directory()).entryList({"export-*"}, QDir::Files), QStringList{});
    EXPECT_EQ(strayFiles(QStringLiteral("broken.m4a")), QStringList{});
}

TEST_F(MovieWriterTest, SilentProgrammesMakeNoSoundTrack)
{
    const QString line = dir.file("line.m4a");
    writeAudioFile(line, AudioFileKind::aac, test::tone(0.5, 440));
    const QString bed = dir.file("bed.m4a");
    writeAudioFile(bed, AudioFileKind::aac, test::tone(2.0, 330));
    std::vector<ExportRequest> silent;
    ExportRequest muted = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    muted.voice = {{QUrl::fromLocalFile(line), 0, std::nullopt, std::nullopt}};
    muted.music = musicOf(bed, false, 0.5);
    silent.push_back(muted);
    ExportRequest quiet = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    quiet.music = musicOf(bed, true, 0);
    silent.push_back(quiet);
    for (ExportRequest& request : silent) {
        VudovaSettings look = request.scene->settings();
        look.voiceEnabled = false;
        request.scene = std::make_shared<const VudovaScene>(DemoScript{}, look, request.recording,
            std::vector<ZoomRegion>{}, QSizeF(480, 270), false, std::vector<InteractionEvent>{});
        const QString out = dir.file("movie.mp4");
        std::vector<double> progress;
        Exporter::exportMovie(request, out, [&](double done) { progress.push_back(done); }, {});
        EXPECT_EQ(probeMedia(out).audioStreams, 0);
        ASSERT_EQ(progress.size(), 30u);
        EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    }
}

TEST_F(MovieWriterTest, ExportsACameraTemplateFilmAsMp4AndGif)
{
    FilmStyle style;
    style.filmTemplate = FilmTemplate::orbit;
    const QString line = dir.file("line.m4a");
    writeAudioFile(line, AudioFileKind::aac, test::tone(0.5, 440));
    ExportRequest request = requestFor(source, 1.0, 30, ExportSettings::Format::mp4, style);
    ASSERT_TRUE(request.scene->film());
    request.voice = {{QUrl::fromLocalFile(line), 0, std::nullopt, std::nullopt}};
    const QString mp4 = dir.file("film.mp4");
    Exporter::exportMovie(request, mp4, {}, {});
    const MediaInfo info = probeMedia(mp4);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->frameCount, 30);
    EXPECT_EQ(info.audioStreams, 1);

    // The film differs from the flat frame of the same moment.
    const ExportRequest flat = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    const QString plain = dir.file("flat.mp4");
    Exporter::exportMovie(flat, plain, {}, {});
    FrameReader filmFrames(MediaFile{mp4});
    FrameReader flatFrames(MediaFile{plain});
    const QImage a = filmFrames.frame(0.5)->convertToFormat(QImage::Format_RGB32);
    const QImage b = flatFrames.frame(0.5)->convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(a, b);

    request.settings.format = ExportSettings::Format::gif;
    const QString gif = dir.file("film.gif");
    Exporter::exportMovie(request, gif, {}, {});
    QImageReader reader(gif, "gif");
    EXPECT_EQ(reader.imageCount(), 20);
    EXPECT_EQ(reader.size(), QSize(480, 270));
}

TEST_F(MovieWriterTest, AFilmWhosePlateStillCannotBeReadFailsLikeTheRenderer)
{
    FilmStyle style;
    style.filmTemplate = FilmTemplate::gallery;
    const ExportRequest request = requestFor(source, 1.0, 30, ExportSettings::Format::mp4, style);
    ASSERT_TRUE(request.scene->film());
    const std::map<int, double> plates = request.scene->film()->plateTimes();
    ASSERT_FALSE(plates.empty());
    double last = 0;
    for (const auto& [plate, time] : plates)
        last = std::max(last, time);
    ASSERT_GT(last, 0.4);

    // The picture ends before the last plate: the frames still show the newest picture, the plate has none.
    const MediaTimeRange kept{{0, MediaTime::pictureScale}, MediaTime::fromSeconds(0.3, MediaTime::pictureScale)};
    MovieJob job;
    job.picture = MediaComposition{{source, {{kept, kept}}}, {}};
    job.duration = 1.0;
    job.scene = request.scene;
    job.settings = request.settings;
    try {
        Exporter::write(job, dir.file("film.mp4"), {}, {});
        FAIL() << "exported a film without its plate";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.kind(), ExportError::Case::noVideoTrack);
    }
    EXPECT_EQ(strayFiles(), QStringList{});
}

TEST_F(MovieWriterTest, ExportsOnAWorkerAndStopsWhenCancelled)
{
    const ExportRequest request = requestFor(source, 1.0, 30, ExportSettings::Format::mp4);
    const QString out = dir.file("movie.mp4");
    QCoro::waitFor(Exporter::exporting(request, out, {}, {}));
    EXPECT_EQ(probeMedia(out).video->frameCount, 30);

    std::stop_source stop;
    const Exporter::Progress cancel = [&](double done) {
        if (done > 0.3)
            stop.request_stop();
    };
    const QString cancelled = dir.file("cancelled.mp4");
    // waitFor() cannot pass an exception on, so the coroutine reports it.
    const auto attempt = [&]() -> QCoro::Task<bool> {
        try {
            QCoro::Task<void> exporting = Exporter::exporting(request, cancelled, cancel, stop.get_token());
            co_await std::move(exporting);
        } catch (const Cancelled&) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(QCoro::waitFor(attempt()));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(strayFiles(QStringLiteral("movie.mp4")), QStringList{});
}

} // namespace
} // namespace kestrava
