#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace kestrava {

class AudioEngine;
class MoviePlayer;

// Opens the movie file at `path` and its sound off the main thread, its pictures decoded at `size`, and gives
// `done` the player, or none when the movie cannot be played. The opening runs to its end, so when `view` has gone
// meanwhile `done` is not called and the player made is let go here, on the main thread.
QCoro::Task<void> openMovie(QPointer<QObject> view, std::shared_ptr<AudioEngine> engine, QString path, QSize size,
    std::function<void(std::shared_ptr<MoviePlayer>)> done);

} // namespace kestrava
