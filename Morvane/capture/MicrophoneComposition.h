#pragma once

#include "model/Recording.h"
#include "platform/media/MediaComposition.h"

#include <QCoro/QCoroTask>

namespace kestrava {

// Lays the recording's microphone take along its kept source pieces into a new sound track of `composition`,
// retimed pieces stretching or squeezing the voice with them. False, and the composition unchanged, when the
// recording has no take or no microphone sound falls in the kept pieces. Throws MicrophoneTake::Issue(invalid)
// for a take file without sound, MediaError when it cannot be read.
bool addMicrophone(const Recording& recording, MediaComposition& composition);

// What plays the recording: its pictures and, in a composition, its microphone. On a worker thread; throws as
// Recording::pictureAsset() and addMicrophone() do.
QCoro::Task<MediaAsset> recordingAsset(Recording recording);

} // namespace kestrava
