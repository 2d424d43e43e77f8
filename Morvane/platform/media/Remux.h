#pragma once

#include <QString>

#include <optional>

namespace kestrava {

// Copies the first video stream of `picture` and, when given, the first audio stream of `sound` into a new MP4
// file with the index at the front, without decoding either. Sound that runs past the picture's end is cut
// there. The destination appears only when everything was written. Throws MediaError (noVideo, noAudio for a
// missing stream).
void remuxMovie(const QString& picture, const std::optional<QString>& sound, const QString& destination);

} // namespace kestrava
