/*
 * Builds the projects that the document tests save, open and damage. One needs no files at all,
 * and the other refers to four media files that ProjectMedia writes into a folder of its own, so
 * that folder has to outlive its use. Steps are made anew on each call, so parts taken from two
 * projects don't share step ids.
 */
#include "ProjectFixtures.h"

#include "MediaFixtures.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "support/StepOf.h"

namespace kestrava::test {

ProjectFile webProject()
{
    ProjectFile project;
    project.script.url = QUrl(QStringLiteral("https://example.com/app"));
    project.script.steps
        = {stepOf(StepAction::Navigate{}, 2.5), stepOf(StepAction::Click{QStringLiteral("Sign up")}, 3)};
    project.scenario = QStringLiteral("Show the sign-up");
    project.position = 1.25;
    project.language = VideoLanguage::de;
    // The steps last 2.5 s and 3 s, so this region lies within the second step and ends with the
    // script at 5.5 s.
    ZoomRegion region;
    region.stepID = project.script.steps[1].id;
    region.start = 3;
    region.end = 5.5;
    project.regions = {region};
    return project;
}

// The paths are set by the member initializers before this body runs, and the folder is declared
// ahead of them because they are derived from it.
ProjectMedia::ProjectMedia()
{
    writeIndexedMovie(movie, 120, 30); // 4 s
    writeAudioFile(microphone, AudioFileKind::aac, tone(3.5, 300));
    writeAudioFile(line, AudioFileKind::floatCaf, tone(1.5, 500));
    writeAudioFile(music, AudioFileKind::aac, tone(2, 220, 0.3f, 48000, 2));
}

double seconds(const QString& path)
{
    // Divides by the file's own rate: 96000 frames at 48000 Hz are 2 s.
    const AudioReader reader(path);
    return static_cast<double>(reader.fileFrames()) / reader.fileFormat().sampleRate;
}

ProjectFile fullProject(const ProjectMedia& media)
{
    ProjectFile project;
    project.script.url = QUrl(QStringLiteral("vudova://capture"));
    project.script.capture
        = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes app"), QUuid::createUuid()};
    // Two steps of 2 s match the 4 s movie, as the recording has to be as long as its script.
    project.script.steps = {stepOf(StepAction::Wait{2}, 2), stepOf(StepAction::Wait{2}, 2)};
    const QUuid first = project.script.steps[0].id;
    const QUuid second = project.script.steps[1].id;
    project.scenario = QStringLiteral("A walk through the notes");
    project.settings.useMicrophone = true;

    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(media.movie);
    recording.duration = 4;
    recording.viewport = QSizeF(1440, 810);
    recording.events = {{0.5, {100, 200}, false, std::nullopt}, {1.5, {300, 250}, true, QRectF(280, 230, 40, 40)}};
    // The second slice keeps two spans of 0.8 s, together its 1.6 s, and the last one ends at 4 s
    // with the movie.
    recording.slices = {{0, 2, 2, std::nullopt}, {2, 1.6, 2, std::vector<SourceRange::Span>{{2, 0.8}, {3.2, 0.8}}}};
    MicrophoneTake take = MicrophoneTake::fromFile(QUrl::fromLocalFile(media.microphone), 0.25, std::nullopt);
    take.words = {{QStringLiteral("Here"), 0.1, 0.4}, {QStringLiteral("notes"), 0.5, 0.9}};
    take.corrections = {{second, QStringLiteral("Then the list.")}};
    recording.microphone = take;
    project.recording = recording;

    VoiceClip clip;
    clip.stepID = first;
    clip.text = QStringLiteral("Here are the notes.");
    clip.voiceID = QStringLiteral("voice-1");
    clip.modelID = QStringLiteral("model-1");
    clip.offset = 0.2;
    clip.duration = seconds(media.line);
    clip.url = QUrl::fromLocalFile(media.line);
    clip.words = {{QStringLiteral("Here"), 0, 0.3}};
    clip.pace = VoiceClip::Pace{1.5, 2};
    project.voice[first] = clip;

    MusicTrack::Info info;
    info.title = QStringLiteral("Calm theme");
    info.fileExtension = QStringLiteral("m4a");
    // Measured and not written as 2, because an AAC file may hold slightly more sound than was put
    // in.
    info.duration = seconds(media.music);
    project.music = MusicTrack{info, QUrl::fromLocalFile(media.music), Scratch::Media(media.music), {}};
    return project;
}

} // namespace kestrava::test
