#include "export/PcmReader.h"

#include "model/MusicIssue.h"

namespace kestrava {

PcmReader::PcmReader(const QString& path, std::int64_t start)
    : file_(std::make_unique<AudioReader>(path, AudioFormat{rate, 2}))
    , start_(start)
{
    const AudioFormat own = file_->fileFormat();
    if (own.channels < 1 || own.channels > 2 || file_->fileFrames() < 1)
        throw MusicIssue::file();
}

PcmBuffer PcmReader::read(std::int64_t frames)
{
    if (frames < 1 || finished_)
        return PcmBuffer{rate, 2, {}};
    PcmBuffer block = file_->read(frames);
    if (block.frames() < frames || file_->finished())
        finished_ = true;
    return block;
}

} // namespace kestrava
