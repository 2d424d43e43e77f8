#pragma once

// Private to the media layer.

#include "platform/media/FFmpeg.h"

#include <QString>

#include <functional>

namespace kestrava::media {

// How an MPEG-4 file keeps its index.
enum class OutputLayout {
    indexAtEnd,
    // The index moved to the front when the file is finished.
    indexAtFront,
    // Written in place in fragments of about a second, each with its own index, so a file cut short by a
    // crash plays up to its last whole fragment.
    fragments,
};

// A media file written beside its destination under a temporary name and renamed into place only when
// the muxer, the file and the disk have all confirmed it; in fragments it is written in place. Dropped
// unfinished, it removes what it wrote.
class OutputFile {
public:
    // `muxer` is FFmpeg's name ("mp4", "ipod", "caf", "wav"); the layout matters to MPEG-4 files only.
    OutputFile(const QString& destination, const char* muxer, OutputLayout layout = OutputLayout::indexAtEnd);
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
    OutputLayout layout_;
    bool begun_ = false;
    bool finished_ = false;
};

// Sends `frame` (null to drain) to `encoder` and writes every packet it gives back into `stream` of `file`.
// `prepare`, when given, adjusts each packet first, still in the encoder's time base. Throws MediaError.
void encodeInto(OutputFile& file, AVStream& stream, AVCodecContext& encoder, AVPacket& packet, AVFrame* frame,
    const std::function<void(AVPacket&)>& prepare = {});

// Throws the MediaError for an FFmpeg failure while writing: a full disk and a too large file get their own kinds.
[[noreturn]] void failWriting(int code, const std::string& what);

} // namespace kestrava::media
