/*
 * Builds a recording, voice clips and zoom regions for the built-in sample script from files in a
 * resource folder. `load()` first compares the script, then requires the capture log and the
 * movie, and returns nothing when one of them is missing or does not fit. Narration comes after
 * that and is settled step by step, so trouble there costs only clips. Focus points and lines are
 * matched to steps by position, then stored under the step's id.
 */
#include "model/StarterMedia.h"

#include "base/AppInfo.h"
#include "model/ResourceFiles.h"
#include "model/SampleProject.h"
#include "model/SourceCapture.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrava {

namespace {

// A file that cannot be opened and one with malformed JSON both give none, so callers need no
// error handling of their own for parsing.
std::optional<Json> readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    try {
        return parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

bool isSample(const DemoScript& script)
{
    // Narration, durations and step ids are not compared, so a script with only those changed
    // still counts as the sample.
    if (script.url != AppInfo::sampleURL() || script.aspectRatio != AspectRatio::landscape)
        return false;
    const DemoScript sample = SampleProject::script();
    if (sample.steps.size() != script.steps.size())
        return false;
    for (std::size_t i = 0; i < sample.steps.size(); ++i)
        if (!(sample.steps[i].action == script.steps[i].action))
            return false;
    return true;
}

// Seconds of sound in the file, or none when it cannot be read or holds nothing.
std::optional<double> audioLength(const QString& path)
{
    try {
        const AudioReader reader(path);
        const AudioFormat format = reader.fileFormat();
        // Rules out a division by zero below. As an example, 96000 frames at 48000 Hz give 2
        // seconds.
        if (reader.fileFrames() < 1 || format.sampleRate <= 0)
            return std::nullopt;
        return static_cast<double>(reader.fileFrames()) / format.sampleRate;
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

} // namespace

StarterMedia::Line StarterMedia::Line::fromJson(const JsonReader& in)
{
    return Line{in.get<double>("start"), in.get<QString>("text"), in.get<std::vector<VoiceWord>>("words")};
}

Json StarterMedia::Line::toJson() const
{
    Json out = Json::object();
    putJson(out, "start", start);
    putJson(out, "text", text);
    putJson(out, "words", words);
    return out;
}

QString StarterMedia::folder()
{
    return resourcePath(QStringLiteral("Starter"));
}

QString StarterMedia::audioName(int index)
{
    return QStringLiteral("velmora-%1.caf").arg(index);
}

std::optional<StarterMedia> StarterMedia::load(const DemoScript& script)
{
    if (!isSample(script))
        return std::nullopt;
    const QDir base(folder());
    if (!base.exists())
        return std::nullopt;

    const auto sourceJson = readJsonFile(base.filePath(QStringLiteral("Source.json")));
    if (!sourceJson)
        return std::nullopt;
    SourceCapture capture;
    try {
        capture = decodeJson<SourceCapture>(*sourceJson);
    } catch (const JsonError&) {
        return std::nullopt;
    }
    // The loop below indexes `capture.focus` by step, so both lists must have the same length.
    if (capture.focus.size() != script.steps.size())
        return std::nullopt;
    const QString movie = base.filePath(QStringLiteral("Source.mp4"));
    if (!QFileInfo(movie).isFile())
        return std::nullopt;

    StarterMedia media;
    media.recording.rawURL = QUrl::fromLocalFile(movie);
    // The length is the sum of the script's step durations; it is not read from the movie.
    media.recording.duration = 0;
    for (const DemoStep& step : script.steps)
        media.recording.duration += step.duration;
    media.recording.viewport = QSizeF(viewportWidth, viewportHeight);
    media.recording.events = capture.events;

    std::vector<Line> lines;
    if (const auto narration = readJsonFile(base.filePath(QStringLiteral("Narration.json")))) {
        try {
            lines = decodeJson<std::vector<Line>>(*narration);
        } catch (const JsonError&) {
            // Without lines, every step fails the size test in the loop and simply gets no clip.
            lines.clear();
        }
    }

    const std::vector<double> starts = script.startTimes();
    std::map<QUuid, QPointF> focus;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        if (capture.focus[i])
            focus[step.id] = *capture.focus[i];
        // The audio speaks the stored text, so a step gets its clip only while its narration is
        // exactly equal to that line.
        if (i >= lines.size() || !step.narration || *step.narration != lines[i].text)
            continue;
        // File numbers count from zero: the first step uses "velmora-0.caf".
        const QString audio = base.filePath(audioName(static_cast<int>(i)));
        const auto length = audioLength(audio);
        if (!length)
            continue;
        VoiceClip clip;
        clip.stepID = step.id;
        clip.text = lines[i].text;
        clip.voiceID = voiceID;
        clip.modelID = modelID;
        // Turns the line's timeline position into one relative to its step: a line at 5.5 in a
        // step starting at 5 gets 0.5, and a line that begins before its step gets a negative
        // offset.
        clip.offset = lines[i].start - starts[i];
        clip.duration = *length;
        clip.url = QUrl::fromLocalFile(audio);
        clip.words = lines[i].words;
        // Needs both a next line and a next step; the second test also keeps the index in range.
        if (i + 1 < lines.size() && i + 1 < script.steps.size())
            clip.continuation = script.steps[i + 1].id;
        media.voice.emplace(step.id, std::move(clip));
    }
    media.regions = SampleProject::zoomRegions(script, focus);
    return media;
}

} // namespace kestrava
