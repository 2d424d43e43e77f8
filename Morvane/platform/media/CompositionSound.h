#pragma once

#include "platform/media/AudioReader.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/PcmBuffer.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// The sound tracks of a composition mixed into exactly round(duration × rate) frames, made piece by piece as
// they are read: every segment is decoded, tempo-changed with its pitch kept when it is retimed, and added at
// its destination. Only a retimed segment is held whole while it plays. Not thread-safe.
class CompositionSound {
public:
    CompositionSound(const MediaComposition& composition, double duration, AudioFormat format);
    ~CompositionSound();
    CompositionSound(const CompositionSound&) = delete;
    CompositionSound& operator=(const CompositionSound&) = delete;

    std::int64_t frames() const { return frames_; }
    bool finished() const { return position_ >= frames_; }

    // The next `count` frames, fewer only at the end. Throws MediaError or Cancelled.
    PcmBuffer read(std::int64_t count, const std::stop_token& token = {});

private:
    struct Piece {
        QString path;
        double sourceStart = 0;
        double sourceLength = 0;
        double speed = 1;
        std::int64_t first = 0; // destination frame
        std::int64_t count = 0;
        std::unique_ptr<AudioReader> reader; // while an unchanged segment plays
        std::optional<PcmBuffer> retimed; // while a retimed segment plays
    };

    void add(Piece& piece, std::int64_t from, std::int64_t to, PcmBuffer& mix, const std::stop_token& token);

    AudioFormat format_;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    std::vector<Piece> pieces_;
};

// What a movie player plays beside the pictures: a composition's sound tracks over its duration, or a file's own
// sound; empty when there is none. Throws MediaError or Cancelled.
PcmBuffer assetSound(const MediaAsset& asset, AudioFormat format, std::stop_token token = {});

} // namespace kestrava
