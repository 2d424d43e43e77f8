#pragma once

// Private to the media layer.

#include "platform/media/FFmpeg.h"

#include <QString>

namespace kestrava::media {

// A media file written beside its destination under a temporary name and renamed into place only when
// the muxer, the file and the disk have all confirmed it. Dropped unfinished, it removes the temporary file.
class OutputFile {
public:
    // `muxer` is FFmpeg's name ("mp4", "ipod", "caf", "wav"); `fastStart` puts the index at the front.
    OutputFile(const QString& destination, const char* muxer, bool fastStart);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    AVFormatContext* context() const { return context_.get(); }
    AVStream* addStream();

    // Opens the temporary file and writes the header; streams must be set up before.
    void begin();
    void write(AVPacket& packet);
    void finish();

private:
    QString destination_;
    QString temporary_;
    OutputFormat context_;
    bool fastStart_;
    bool begun_ = false;
    bool finished_ = false;
};

// Throws the MediaError for an FFmpeg failure while writing: a full disk and a too large file get their own kinds.
[[noreturn]] void failWriting(int code, const std::string& what);

} // namespace kestrava::media
