#pragma once

#include "platform/media/AudioReader.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/PcmBuffer.h"

#include <stop_token>

namespace kestrava {

// The sound tracks of a composition mixed into one buffer of exactly round(duration × rate) frames: every
// segment is decoded, tempo-changed with its pitch kept when it is retimed, and added at its destination.
// Throws MediaError or Cancelled.
PcmBuffer renderCompositionSound(
    const MediaComposition& composition, double duration, AudioFormat format, std::stop_token token = {});

// What a movie player plays beside the pictures: a composition's sound tracks over its duration, or a file's own
// sound; empty when there is none. Throws MediaError or Cancelled.
PcmBuffer assetSound(const MediaAsset& asset, AudioFormat format, std::stop_token token = {});

} // namespace kestrava
