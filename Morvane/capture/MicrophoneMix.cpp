#include "capture/MicrophoneMix.h"

#include "capture/MicrophoneComposition.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/CompositionSound.h"

namespace kestrava {

bool writeMicrophoneMix(const Recording& recording, const QString& destination, const std::stop_token& token)
{
    MediaComposition composition;
    if (!addMicrophone(recording, composition))
        return false;
    const PcmBuffer sound = renderCompositionSound(composition, recording.duration, AudioFormat{44100, 2}, token);
    writeAudioFile(destination, AudioFileKind::aac, sound);
    return true;
}

} // namespace kestrava
