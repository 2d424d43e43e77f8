#pragma once

#include <QString>

#include <optional>

namespace kestrava {

// Copies the first video stream of `picture` and, when given, the first audio stream of `sound` into a new MP4
// file with the index at the front, without decoding either. Sound that runs past the picture's end is cut
// there. The destination appears only when everything was written. Throws MediaError (noVideo, noAudio for a
// missing stream).
void remuxMovie(const QString& picture, const std::optional<QString>& sound, const QString& destination);

// Copies the first video stream of a movie without B-frames into a new MP4 file up to `end` seconds, without
// decoding: pictures from `end` on are left out and the last one kept shows until `end`. Throws MediaError
// (noVideo; badInput when no picture starts before `end`).
void cutMovie(const QString& movie, double end, const QString& destination);

} // namespace kestrava
