// Makes the sample project's starter media: records the sample script on the built-in page with the recording
// run (1440 × 810 points at 2 pixels per point), starting once the loaded page has settled, keeps the pointer
// log and focus points, and narrates every scene with espeak-ng, its word events giving the word timings.
// Usage: kestrava_make_starter FOLDER

#include "capture/AutomationEngine.h"
#include "capture/RecordingRun.h"
#include "model/SampleProject.h"
#include "model/SourceCapture.h"
#include "model/StarterMedia.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "platform/media/FrameReader.h"
#include "platform/media/VideoWriter.h"
#include "platform/web/WebWindow.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

using namespace kestrava;

namespace {

// The committed movie is re-encoded small; the page is mostly still, so a low rate keeps it sharp.
constexpr std::int64_t starterBitRate = 1'200'000;
// The re-encoded movie's frame rate, the recording's at most: the encoder shares the bit rate out over this many
// pictures a second, and a finer time base as the frame rate starves every picture.
constexpr int starterFrameRate = 60;
// The page's opening animation (its chart drawing in) is over this long after it has loaded.
constexpr std::chrono::milliseconds settleTime{1500};
// Each line begins this long after its scene.
constexpr double lineLead = 0.2;
constexpr int wordsPerMinute = 180;

void writeJson(const QString& path, const Json& json)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(QByteArray::fromStdString(json.dump(2) + "\n"));
}

void writeSmallMovie(const QString& raw, const QString& destination, double duration)
{
    SequentialFrameReader reader(MediaFile{raw});
    VideoEncoderSettings settings;
    settings.width = reader.imageSize().width();
    settings.height = reader.imageSize().height();
    settings.frameRate = starterFrameRate;
    settings.averageBitRate = starterBitRate;
    settings.maxKeyFrameInterval = 60;
    QFile::remove(destination);
    VideoWriter writer(destination, settings);
    long long last = -1;
    while (const auto frame = reader.next()) {
        last = std::max(last + 1, std::llround(frame->time * settings.frameRate));
        writer.append(frame->image, last);
    }
    writer.finish(std::llround(duration * settings.frameRate));
}

struct Speech {
    std::vector<short> samples;
    std::vector<espeak_EVENT> words;
};

int collect(short* samples, int count, espeak_EVENT* events)
{
    auto* speech = static_cast<Speech*>(events->user_data);
    if (samples && count > 0)
        speech->samples.insert(speech->samples.end(), samples, samples + count);
    for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event)
        if (event->type == espeakEVENT_WORD)
            speech->words.push_back(*event);
    return 0;
}

// Speaks `text` into a float CAF file at 44,100 Hz and gives the line with its word timings.
StarterMedia::Line narrate(const QString& text, double start, const QString& destination, int rate)
{
    Speech speech;
    const QByteArray utf8 = text.toUtf8();
    if (espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &speech)
            != EE_OK
        || espeak_Synchronize() != EE_OK || speech.samples.empty())
        throw std::runtime_error("espeak-ng could not speak: " + utf8.toStdString());

    PcmBuffer sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    sound.samples.reserve(speech.samples.size());
    for (const short sample : speech.samples)
        sound.samples.push_back(static_cast<float>(sample) / 32768.0F);
    const double length = static_cast<double>(sound.frames()) / rate;
    const QString spoken = destination + QStringLiteral(".wav");
    writeAudioFile(spoken, AudioFileKind::floatWav, sound);
    const PcmBuffer converted = decodeAudio(spoken, AudioFormat{44100, 1});
    QFile::remove(spoken);
    QFile::remove(destination);
    writeAudioFile(destination, AudioFileKind::floatCaf, converted);

    StarterMedia::Line line;
    line.start = start;
    line.text = text;
    for (std::size_t i = 0; i < speech.words.size(); ++i) {
        const espeak_EVENT& word = speech.words[i];
        VoiceWord timed;
        timed.text = text.mid(word.text_position - 1, word.length);
        timed.start = word.audio_position / 1000.0;
        timed.end = i + 1 < speech.words.size() ? speech.words[i + 1].audio_position / 1000.0 : length;
        line.words.push_back(timed);
    }
    return line;
}

QCoro::Task<void> make(QString folder)
{
    QDir().mkpath(folder);
    const QDir out(folder);
    const DemoScript script = SampleProject::script();

    AutomationEngine engine;
    const QSizeF viewport = RecordingRun::viewport(script.aspectRatio);
    WebWindow window(engine.webView(), viewport.toSize());
    // The take starts on the settled page, not on its first paint and opening animation.
    co_await engine.load(script.url, {});
    co_await QCoro::sleepFor(settleTime);
    RecordingClock clock;
    StepStatusHandler onStatus = [](const QUuid&, const StepStatus& status) {
        if (status.kind == StepStatus::Kind::failed)
            std::fprintf(stderr, "Step failed: %s\n", qPrintable(status.message));
    };
    const RecordingRun::Take take
        = co_await RecordingRun::record(engine, script, clock, true, std::move(onStatus), {});
    std::fprintf(stderr, "recorded %s\n", qPrintable(take.recording.rawURL.toLocalFile()));
    writeSmallMovie(
        take.recording.rawURL.toLocalFile(), out.filePath(QStringLiteral("Source.mp4")), take.recording.duration);

    SourceCapture capture;
    capture.events = take.recording.events;
    for (const DemoStep& step : script.steps) {
        const auto focus = take.focus.find(step.id);
        capture.focus.push_back(focus != take.focus.end() ? std::optional(focus->second) : std::nullopt);
    }
    writeJson(out.filePath(QStringLiteral("Source.json")), capture.toJson());

    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0 || espeak_SetVoiceByName("en-us") != EE_OK)
        throw std::runtime_error("espeak-ng is not available");
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetSynthCallback(collect);
    const std::vector<double> starts = script.startTimes();
    std::vector<StarterMedia::Line> lines;
    for (std::size_t i = 0; i < script.steps.size() && script.steps[i].narration; ++i)
        lines.push_back(narrate(*script.steps[i].narration, starts[i] + lineLead,
            out.filePath(StarterMedia::audioName(static_cast<int>(i))), rate));
    espeak_Terminate();
    writeJson(out.filePath(QStringLiteral("Narration.json")), encodeJson(lines));
}

QCoro::Task<int> run(QString folder)
{
    try {
        co_await make(std::move(folder));
        co_return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        co_return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AutomationEngine::prepareProcess();
    QGuiApplication app(argc, argv);
    return QCoro::waitFor(run(QString::fromLocal8Bit(argv[1])));
}
