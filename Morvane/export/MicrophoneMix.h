#pragma once

#include "model/Recording.h"

#include <QString>

#include <stop_token>

namespace kestrava {

// Writes the recording's microphone take laid along its kept source pieces, from 0 to the recording's
// duration, as 44,100 Hz stereo AAC in an ".m4a" file. False, and nothing written, when no microphone sound
// falls in the kept pieces. Throws MediaError, Cancelled.
bool writeMicrophoneMix(const Recording& recording, const QString& destination, const std::stop_token& token = {});

} // namespace kestrava
