#include "export/PcmReader.h"

#include "model/MusicIssue.h"

#include <algorithm>

namespace kestrava {

PcmReader::PcmReader(const QString& path, std::int64_t start, std::optional<std::int64_t> end)
    : file_(std::make_unique<AudioReader>(path, AudioFormat{rate, 2}))
    , start_(start)
{
    if (end)
        left_ = std::max<std::int64_t>(*end - start, 0);
    const AudioFormat own = file_->fileFormat();
    if (own.channels < 1 || own.channels > 2 || file_->fileFrames() < 1)
        throw MusicIssue::file();
}

PcmBuffer PcmReader::read(std::int64_t frames)
{
    if (left_)
        frames = std::min(frames, *left_);
    if (frames < 1 || finished_) {
        finished_ = finished_ || left_ == 0;
        return PcmBuffer{rate, 2, {}};
    }
    PcmBuffer block = file_->read(frames);
    if (left_)
        *left_ -= block.frames();
    if (block.frames() < frames || file_->finished() || left_ == 0)
        finished_ = true;
    return block;
}

} // namespace kestrava
