#pragma once

#include "model/Recording.h"

#include <QString>

#include <stop_token>

namespace kestrava {

// Writes the recording's microphone take laid along its kept source pieces (addMicrophone()), from 0 to the
// recording's duration, retimed pieces keeping their pitch, as 44,100 Hz stereo AAC in an ".m4a" file. False,
// and nothing written, when no microphone sound falls in the kept pieces. Throws MicrophoneTake::Issue,
// MediaError, Cancelled.
bool writeMicrophoneMix(const Recording& recording, const QString& destination, const std::stop_token& token = {});

} // namespace kestrava
