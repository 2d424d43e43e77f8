#pragma once

#include "platform/media/PcmBuffer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

namespace media {
class AudioDecoder;
}

// The rate and channel count of decoded sound.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Streams the first audio stream of a file as float samples, converted to an output format with
// high-quality resampling (mono is copied to both channels of stereo, stereo mixed down to mono).
// Not thread-safe.
class AudioReader {
public:
    // `output` absent: the file's own rate and channel count; a zero rate or channel count in `output` also takes
    // the file's own. Throws MediaError.
    explicit AudioReader(const QString& path, std::optional<AudioFormat> output = std::nullopt);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    // The file's own format and its length in its own frames (from the container).
    AudioFormat fileFormat() const;
    int64_t fileFrames() const;
    AudioFormat format() const;

    // Moves so that the next read starts at `seconds` of the file's sound.
    void seek(double seconds);
    // Up to `frames` frames; fewer only at the end, none after it. Throws MediaError on decoding failures.
    PcmBuffer read(int64_t frames);
    bool finished() const;

private:
    std::unique_ptr<media::AudioDecoder> decoder_;
};

// Decodes `length` seconds from `start` (all of the rest when absent) in the given format. The result has
// exactly round(length × rate) frames when a length is given, padded with silence past the file's end.
// Throws MediaError or Cancelled.
PcmBuffer decodeAudio(const QString& path, AudioFormat format, double start = 0,
    std::optional<double> length = std::nullopt, std::stop_token token = {});

// Decodes MP3 sound held in memory with the MP3 demuxer alone. Throws MediaError (no audio, unreadable data)
// or Cancelled.
PcmBuffer decodeMp3(QByteArray bytes, AudioFormat format, std::stop_token token = {});

// Plays `sound` `speed` times as fast with its pitch kept (0.01 to 100); the result has round(frames / speed)
// frames. Throws MediaError for a speed outside that range.
PcmBuffer changeTempo(const PcmBuffer& sound, double speed);

} // namespace kestrava
