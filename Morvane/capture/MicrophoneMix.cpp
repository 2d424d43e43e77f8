#include "capture/MicrophoneMix.h"

#include "base/Cancelled.h"
#include "capture/MicrophoneComposition.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/CompositionSound.h"

namespace kestrava {

bool writeMicrophoneMix(const Recording& recording, const QString& destination, const std::stop_token& token)
{
    MediaComposition composition;
    if (!addMicrophone(recording, composition))
        return false;
    // Ten seconds at a time: an hour's take never lies in memory whole.
    constexpr std::int64_t chunk = 441000;
    const AudioFormat stereo{44100, 2};
    CompositionSound sound(composition, recording.duration, stereo);
    AudioFileWriter file(destination, AudioFileKind::aac, stereo);
    while (!sound.finished()) {
        throwIfCancelled(token);
        file.write(sound.read(chunk, token));
    }
    file.finish();
    return true;
}

} // namespace kestrava
