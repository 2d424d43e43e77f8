#include "export/AudioMixer.h"

#include "base/Cancelled.h"
#include "export/AudioMixError.h"
#include "export/MusicBed.h"
#include "export/PcmReader.h"
#include "platform/media/AudioFileWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kestrava {

namespace {

constexpr std::int64_t chunkFrames = 2205;
constexpr std::int64_t blockFrames = 441;
constexpr float duckTarget = 0.3f;
constexpr float speechThreshold = 0.02f;
constexpr std::int64_t duckHold = 15435;
constexpr double fallFrames = 1146.6;
constexpr double riseFrames = 14553;

AudioFileKind kindFor(const QString& path, bool aac)
{
    if (aac)
        return AudioFileKind::aac;
    return QFileInfo(path).suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0 ? AudioFileKind::floatWav
                                                                                             : AudioFileKind::floatCaf;
}

// Ducks the music under speech, one 441-frame block at a time; the gain carries over from chunk to chunk.
class Ducker {
public:
    explicit Ducker(bool enabled)
        : enabled_(enabled)
    {
    }

    // Gains for the frames of one block, from the block's speech peak.
    template <typename Apply> void block(float speechPeak, std::int64_t length, Apply apply)
    {
        float target = 1;
        if (enabled_ && speechPeak > speechThreshold) {
            hold_ = duckHold;
            target = duckTarget;
        } else {
            target = hold_ < 1 ? 1.0f : duckTarget;
        }
        const double constant = gain_ > target ? fallFrames : riseFrames;
        const float next
            = target + (gain_ - target) * static_cast<float>(std::exp(-static_cast<double>(length) / constant));
        const float step = (next - gain_) / static_cast<float>(length);
        for (std::int64_t j = 0; j < length; ++j)
            apply(j, gain_ + step * static_cast<float>(j));
        hold_ = std::max<std::int64_t>(hold_ - length, 0);
        gain_ = next;
    }

private:
    bool enabled_;
    float gain_ = 1;
    std::int64_t hold_ = 0;
};

} // namespace

std::int64_t AudioMixer::filmFrames(double seconds)
{
    const double frames = std::ceil(seconds * rate);
    if (!std::isfinite(frames) || frames <= 0
        || frames >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return 0;
    return static_cast<std::int64_t>(frames);
}

std::int64_t AudioMixer::startFrame(double seconds)
{
    const double frame = std::max(seconds, 0.0) * rate + 0.000001;
    if (!std::isfinite(frame) || frame >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return std::llround(frame);
}

float AudioMixer::softLimit(float value)
{
    const float d = std::abs(value) - 0.81f;
    if (d <= 0)
        return value;
    return std::copysign(0.81f + d * 0.15f / (d + 0.15f), value);
}

void AudioMixer::mix(double duration, const std::vector<MixLine>& lines, const std::optional<MixMusic>& music,
    const std::optional<QString>& speech, const std::optional<QString>& score, bool aac, const std::stop_token& token)
{
    const std::int64_t frames = filmFrames(duration);
    if (frames <= 0)
        throw AudioMixError::outOfMemory();
    const AudioFormat stereo{rate, 2};
    std::optional<AudioFileWriter> speechFile;
    std::optional<AudioFileWriter> scoreFile;
    if (speech)
        speechFile.emplace(*speech, kindFor(*speech, aac), stereo);
    if (score)
        scoreFile.emplace(*score, kindFor(*score, false), stereo);
    std::optional<MusicBed> bed;
    if (music)
        bed = MusicBed::read(music->path, frames, music->duck, token);
    const float musicGain = music ? static_cast<float>(music->volume) : 0.0f;

    PcmBuffer voice{rate, 2, {}};
    PcmBuffer scored{rate, 2, {}};
    voice.samples.reserve(chunkFrames * 2);
    scored.samples.reserve(chunkFrames * 2);
    std::vector<std::unique_ptr<PcmReader>> open;
    size_t nextLine = 0;
    Ducker ducker(bed && bed->duck);

    for (std::int64_t p = 0; p < frames; p += chunkFrames) {
        throwIfCancelled(token);
        const std::int64_t n = std::min(frames - p, chunkFrames);
        voice.samples.assign(static_cast<size_t>(n) * 2, 0.0f);
        while (nextLine < lines.size()) {
            const MixLine& line = lines[nextLine];
            const std::int64_t start = startFrame(line.start);
            if (start >= p + n)
                break;
            std::optional<std::int64_t> end;
            if (line.end)
                end = startFrame(*line.end);
            open.push_back(std::make_unique<PcmReader>(line.path, start, end));
            ++nextLine;
        }
        for (const auto& reader : open) {
            const std::int64_t offset = std::max<std::int64_t>(reader->start() - p, 0);
            const PcmBuffer block = reader->read(n - offset);
            for (std::int64_t i = 0; i < block.frames(); ++i) {
                const auto at = static_cast<size_t>((offset + i) * 2);
                voice.samples[at] += block.sample(i, 0);
                voice.samples[at + 1] += block.sample(i, 1);
            }
        }
        std::erase_if(open, [](const auto& reader) { return reader->finished(); });

        if (bed) {
            scored.samples.assign(static_cast<size_t>(n) * 2, 0.0f);
            for (std::int64_t b = 0; b < n; b += blockFrames) {
                const std::int64_t length = std::min(n, b + blockFrames) - b;
                float peak = 0;
                for (std::int64_t j = b * 2; j < (b + length) * 2; ++j)
                    peak = std::max(peak, std::abs(voice.samples[static_cast<size_t>(j)]));
                ducker.block(peak, length, [&](std::int64_t j, float gain) {
                    const auto at = static_cast<size_t>((b + j) * 2);
                    scored.samples[at] = gain * bed->sample(0, p + b + j);
                    scored.samples[at + 1] = gain * bed->sample(1, p + b + j);
                });
            }
            if (aac)
                for (size_t j = 0; j < voice.samples.size(); ++j)
                    voice.samples[j] += musicGain * scored.samples[j];
            if (scoreFile)
                scoreFile->write(scored);
        }
        // Every finished mix is limited, with or without music, so loud speech cannot clip.
        if (aac)
            for (float& value : voice.samples)
                value = softLimit(value);
        if (speechFile)
            speechFile->write(voice);
    }
    if (speechFile)
        speechFile->finish();
    if (scoreFile)
        scoreFile->finish();
}

void AudioMixer::write(const PcmBuffer& sound, const QString& path, bool aac)
{
    writeAudioFile(path, kindFor(path, aac), sound);
}

} // namespace kestrava
