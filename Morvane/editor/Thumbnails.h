#pragma once

#include "editor/EditorPlayback.h"
#include "model/DemoScript.h"
#include "model/Recording.h"
#include "platform/media/FrameCache.h"

#include <QCoro/QCoroTask>
#include <QSize>

#include <memory>
#include <stop_token>

namespace kestrava {

// The scene pictures of a take: one still per scene and a filmstrip of a few frames per scene, read off the main
// thread from the take's movie.
namespace scenepictures {

inline constexpr QSize thumbnailSize{240, 240};
inline constexpr double thumbnailTolerance = 0.2;
// A scene's still is taken this far into it.
inline constexpr double thumbnailPlace = 0.6;
inline constexpr QSize stripSize{220, 150};
inline constexpr double stripTolerance = 0.12;

// Frames of the filmstrip of a scene lasting `duration` seconds in a script of `scenes` scenes: about 1.8 a second,
// 2 to 7, and at most 96 for the whole video below 49 scenes.
int stripFrames(double duration, int scenes);

} // namespace scenepictures

// One still per scene of `script` from `take`; a scene whose picture cannot be read has none, and an unreadable
// movie gives an empty map. Pictures `cache` keeps are not decoded again; it keeps the stills read. Runs to its end.
QCoro::Task<Thumbnails> makeThumbnails(DemoScript script, Recording take, std::shared_ptr<FrameCache> cache);
// The filmstrip frames of every scene; a scene whose frames all fail has none. An unreadable movie, or `token`
// stopped before a frame, gives an empty map. Pictures `cache` keeps are not decoded again; once all are read it
// keeps the strips' frames.
QCoro::Task<Filmstrips> readStrips(
    DemoScript script, Recording take, std::shared_ptr<FrameCache> cache, std::stop_token token);

} // namespace kestrava
