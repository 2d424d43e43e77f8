#include "export/SoundTrack.h"

namespace kestrava {

SoundTrack::SoundTrack(const MovieJob& job, const std::stop_token& token)
{
    if (job.sound) {
        file_ = *job.sound;
        return;
    }
    if (!job.renderSound)
        return;
    scratch_.emplace(Scratch::file(QStringLiteral("export-sound"), QStringLiteral("m4a")));
    thread_ = std::jthread([this, render = job.renderSound, path = scratch_->path()](std::stop_token stop) {
        try {
            written_ = render(path, stop);
        } catch (...) {
            error_ = std::current_exception();
        }
    });
    onStop_.emplace(token, [this] { thread_.request_stop(); });
}

std::optional<QString> SoundTrack::wait()
{
    if (thread_.joinable()) {
        thread_.join();
        onStop_.reset();
        if (error_)
            std::rethrow_exception(error_);
        if (written_)
            file_ = scratch_->path();
    }
    return file_;
}

} // namespace kestrava
