#pragma once

#include "platform/media/AudioReader.h"
#include "platform/media/PcmBuffer.h"

#include <QString>

#include <memory>

namespace kestrava {

namespace media {
class AudioEncoder;
}

enum class AudioFileKind {
    aac, // AAC in an MPEG-4 audio file (".m4a"), index at the front
    aacFragments, // AAC in an MPEG-4 audio file written in place in fragments of about a second, which a crash
                  // cuts at its last whole fragment
    floatCaf, // interleaved 32-bit float PCM in a Core Audio Format file (".caf")
    floatWav, // interleaved 32-bit float PCM in a WAVE file (".wav")
};

// Streams float sound into an audio file. The file appears at its destination only when finish() succeeds,
// except in fragments, which are written in place as they are made; a writer dropped before leaves nothing
// behind. Not thread-safe.
class AudioFileWriter {
public:
    // `bitRate` is used by AAC only. Throws MediaError.
    AudioFileWriter(const QString& destination, AudioFileKind kind, AudioFormat format, int64_t bitRate = 160000);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // `sound` must have the writer's format.
    void write(const PcmBuffer& sound);
    void finish();

private:
    std::unique_ptr<media::AudioEncoder> encoder_;
};

// Writes a whole buffer to a new file. Throws MediaError.
void writeAudioFile(const QString& destination, AudioFileKind kind, const PcmBuffer& sound, int64_t bitRate = 160000);

} // namespace kestrava
