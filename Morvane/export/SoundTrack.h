#pragma once

#include "export/MovieJob.h"
#include "model/Scratch.h"

#include <QString>

#include <exception>
#include <optional>
#include <stop_token>
#include <thread>

namespace kestrava {

// The sound track of one MP4 export: a finished file, or one mixed and encoded on a thread of its own while the
// picture is drawn. The thread is stopped and waited for, and its scratch file deleted, on every way out.
class SoundTrack {
public:
    // Starts the job's renderer, if it has one; `token` stops it too.
    SoundTrack(const MovieJob& job, const std::stop_token& token);
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    // Whether the movie may get a sound track.
    bool expected() const { return file_.has_value() || thread_.joinable(); }
    // Waits for the renderer: the finished sound file, or none when nothing sounds. Rethrows its failure.
    std::optional<QString> wait();

private:
    std::optional<QString> file_;
    std::optional<Scratch::Media> scratch_;
    std::exception_ptr error_;
    bool written_ = false;
    std::jthread thread_;
    std::optional<std::stop_callback<std::function<void()>>> onStop_;
};

} // namespace kestrava
