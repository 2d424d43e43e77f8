// Runs the seed documents and the saved crash inputs of the document fuzzer through its entry point, and
// checks that the seeds still hold every kind of section.
#include "MediaFixtures.h"
#include "model/ProjectFile.h"
#include "platform/media/AudioFileWriter.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>

// Both functions are defined in the fuzz target, which has no header, so they are declared again
// here. The C linkage and the parameter lists must stay the same as there, or the test won't link
// or will call them wrongly.
extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kestrava {
namespace {

// Sorted by name so that a replay runs in the same order each time, and with hidden files, since
// an input whose name starts with a dot counts too. A folder that doesn't exist gives an empty
// list rather than an error.
QStringList filesIn(const QString& folder)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name != QStringLiteral("README.md"))
            paths << folder + QLatin1Char('/') + name;
    return paths;
}

QString seedFolder()
{
    return qEnvironmentVariable("KESTRAVA_DOCUMENT_SEEDS");
}

// An unreadable file fails the test but doesn't stop it: the expectation lets the loop go on, with
// empty bytes for that file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The result is dropped because the entry point returns 0 for any input it survives. A leftover
// scratch file ends the whole test process through abort instead of failing one expectation.
void feed(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

} // namespace

TEST(DocumentReplay, TheSeedsHoldEverySectionKind)
{
    const QStringList seeds = filesIn(seedFolder());
    ASSERT_FALSE(seeds.isEmpty());
    // The flags add up over all seeds, so no single document has to hold every section. The
    // microphone lives inside the recording and is looked at only when there is one.
    bool movie = false, microphone = false, voice = false, music = false, film = false;
    for (const QString& seed : seeds) {
        const ProjectFile project = ProjectFile::readBlocking(seed);
        movie = movie || project.recording.has_value();
        microphone = microphone || (project.recording && project.recording->microphone);
        voice = voice || !project.voice.empty();
        music = music || project.music.has_value();
        film = film || project.settings.film.has_value();
    }
    EXPECT_TRUE(movie && microphone && voice && music && film);
}

// A fault the fuzzer found stays mended: every seed, every saved crash input and cut-off copies of the
// seeds go through the reader without a crash or a scratch file left behind (the entry point aborts).
TEST(DocumentReplay, SeedsCrashInputsAndCutSeedsReadWithoutHarm)
{
    // Has to come before the first feed: it sets the path each input is written to and makes the
    // scratch folder. It ignores its arguments, so null will do.
    LLVMFuzzerInitialize(nullptr, nullptr);
    QStringList inputs = filesIn(seedFolder());
    inputs << filesIn(qEnvironmentVariable("KESTRAVA_DOCUMENT_CRASHES"));
    for (const QString& path : inputs) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = contents(path);
        feed(bytes);
        // Cuts at one to seven eighths; the whole was fed just above. A 1000-byte input is also
        // read at 125, 250 and so on up to 875 bytes, and one under 8 bytes is first cut to
        // nothing. Saved crash inputs are cut in the same way.
        for (int part = 1; part < 8; ++part)
            feed(bytes.left(bytes.size() * part / 8));
    }
}

// Writes the seed documents into $KESTRAVA_WRITE_SEEDS: run by hand when the document format changes.
TEST(DocumentReplay, WriteSeeds)
{
    const QString folder = qEnvironmentVariable("KESTRAVA_WRITE_SEEDS");
    if (folder.isEmpty())
        GTEST_SKIP() << "writes the seeds only when asked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const test::TempDir dir;

    ProjectFile web;
    web.script.url = QUrl(QStringLiteral("https://example.com/docs/getting%20started"));
    web.script.steps
        = {test::stepOf(StepAction::Navigate{}, 2), test::stepOf(StepAction::Click{QStringLiteral("Sign up")}, 3)};
    // The region names the click step by its id, so the steps must be in place before it is filled
    // in.
    ZoomRegion region;
    region.stepID = web.script.steps[1].id;
    region.start = 2.5;
    region.end = 5;
    web.regions = {region};
    web.writeBlocking(folder + QStringLiteral("/web.kestrava"));

    // A copy of the web document, so the two seeds differ only in the film section.
    ProjectFile film = web;
    film.settings.film = FilmStyle{};
    film.writeBlocking(folder + QStringLiteral("/film.kestrava"));

    // Small media: a tiny movie at a low rate, mono sound at a low rate.
    const QString movie = dir.file(QStringLiteral("movie.mp4"));
    test::writeIndexedMovie(movie, 40, 10, {64, 48}); // 4 s
    const QString microphone = dir.file(QStringLiteral("microphone.m4a"));
    writeAudioFile(microphone, AudioFileKind::aac, test::tone(3.5, 300, 0.5f, 8000, 1));
    const QString line = dir.file(QStringLiteral("line.caf"));
    writeAudioFile(line, AudioFileKind::floatCaf, test::tone(0.1, 500, 0.5f, 44100, 1));
    const QString bed = dir.file(QStringLiteral("music.m4a"));
    writeAudioFile(bed, AudioFileKind::aac, test::tone(0.5, 220, 0.3f, 8000, 1));

    // Carries the recording, microphone, voice and music that the other two seeds lack. Together
    // with the film seed it meets all five flags of the section test.
    ProjectFile full;
    full.script.url = QUrl(QStringLiteral("vudova://capture"));
    full.script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), QUuid::createUuid()};
    full.script.steps = {test::stepOf(StepAction::Wait{2}, 2), test::stepOf(StepAction::Wait{2}, 2)};
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(movie);
    recording.duration = 4;
    recording.viewport = QSizeF(64, 48);
    // The point (10, 20) is the centre of its rectangle, which runs from 5 to 15 across and from
    // 15 to 25 down.
    recording.events = {{0.2, {10, 20}, true, QRectF(5, 15, 10, 10)}};
    // One slice without spans and one with them, so both forms are stored. The spans run from 2 to
    // 2.8 and from 3.2 to 4, the end of the movie; their 0.8 s each add up to the slice's 1.6.
    recording.slices = {{0, 2, 2, std::nullopt}, {2, 1.6, 2, std::vector<SourceRange::Span>{{2, 0.8}, {3.2, 0.8}}}};
    MicrophoneTake take = MicrophoneTake::fromFile(QUrl::fromLocalFile(microphone), 0.25, std::nullopt);
    take.words = {{QStringLiteral("Here"), 0.1, 0.3}};
    recording.microphone = take;
    full.recording = recording;
    VoiceClip clip;
    clip.stepID = full.script.steps[0].id;
    clip.text = QStringLiteral("Here.");
    clip.voiceID = QStringLiteral("voice");
    clip.modelID = QStringLiteral("model");
    // Matches the 0.1 s tone written to the line file, as the music's 0.5 below matches its own.
    clip.duration = 0.1;
    clip.url = QUrl::fromLocalFile(line);
    clip.words = {{QStringLiteral("Here"), 0, 0.1}};
    // Keyed by the same step id that the clip holds; the two must agree.
    full.voice[clip.stepID] = clip;
    MusicTrack::Info info;
    info.title = QStringLiteral("Theme");
    info.fileExtension = QStringLiteral("m4a");
    info.duration = 0.5;
    full.music = MusicTrack{info, QUrl::fromLocalFile(bed), Scratch::Media(bed), {}};
    full.writeBlocking(folder + QStringLiteral("/full.kestrava"));
}

} // namespace kestrava
