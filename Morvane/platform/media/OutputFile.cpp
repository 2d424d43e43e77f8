#include "platform/media/OutputFile.h"

#include "platform/media/MediaError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestrava::media {

void failWriting(int code, const std::string& what)
{
    if (code == AVERROR(ENOSPC))
        throw MediaError(MediaError::Kind::noSpace, what);
    if (code == AVERROR(EFBIG))
        throw MediaError(MediaError::Kind::tooLarge, what);
    throw MediaError(MediaError::Kind::encoder, what + ": " + errorText(code));
}

OutputFile::OutputFile(const QString& destination, const char* muxer, OutputLayout layout)
    : destination_(QFileInfo(destination).absoluteFilePath())
    , layout_(layout)
{
    quietLogs();
    const QFileInfo info(destination_);
    temporary_ = layout == OutputLayout::fragments
        ? destination_
        : info.dir().filePath(
            QStringLiteral(".%1.%2.partial").arg(info.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    AVFormatContext* context = nullptr;
    const int made = avformat_alloc_output_context2(&context, nullptr, muxer, nullptr);
    if (made < 0 || !context)
        throw MediaError(MediaError::Kind::encoder, "no muxer " + std::string(muxer));
    context_.reset(context);
}

OutputFile::~OutputFile()
{
    if (!finished_) {
        context_.reset();
        if (begun_)
            QFile::remove(temporary_);
    }
}

AVStream* OutputFile::addStream()
{
    AVStream* stream = avformat_new_stream(context_.get(), nullptr);
    if (!stream)
        throw std::bad_alloc{};
    return stream;
}

void OutputFile::begin()
{
    const QByteArray url = "file:" + temporary_.toUtf8();
    // The index is moved to the front by reopening the file under this name.
    av_freep(&context_->url);
    context_->url = av_strdup(url.constData());
    if (!context_->url)
        throw std::bad_alloc{};
    AVDictionary* protocol = nullptr;
    av_dict_set(&protocol, "protocol_whitelist", "file", 0);
    if (layout_ == OutputLayout::fragments && QFileInfo::exists(temporary_))
        failWriting(AVERROR(EEXIST), "cannot create " + temporary_.toStdString());
    const int opened = avio_open2(&context_->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &protocol);
    av_dict_free(&protocol);
    if (opened < 0)
        failWriting(opened, "cannot create " + temporary_.toStdString());
    begun_ = true;
    AVDictionary* options = nullptr;
    if (layout_ == OutputLayout::indexAtFront)
        av_dict_set(&options, "movflags", "+faststart", 0);
    if (layout_ == OutputLayout::fragments) {
        // The first fragment also writes the header, so that the encoder's start delay gets its edit.
        av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof+delay_moov", 0);
        av_dict_set(&options, "frag_duration", "1000000", 0);
        // Each fragment reaches the file as soon as it is made.
        context_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    }
    const int written = avformat_write_header(context_.get(), &options);
    av_dict_free(&options);
    if (written < 0)
        failWriting(written, "cannot write the header");
}

void OutputFile::write(AVPacket& packet)
{
    const int written = av_interleaved_write_frame(context_.get(), &packet);
    if (written < 0)
        failWriting(written, "cannot write media data");
}

void OutputFile::finish()
{
    const int trailer = av_write_trailer(context_.get());
    if (trailer < 0)
        failWriting(trailer, "cannot finish the file");
    const int ioError = context_->pb ? context_->pb->error : 0;
    const int closed = avio_closep(&context_->pb);
    if (ioError < 0)
        failWriting(ioError, "cannot write the file");
    if (closed < 0)
        failWriting(closed, "cannot close the file");
    const QByteArray path = QFile::encodeName(temporary_);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        failWriting(AVERROR(errno), "cannot reopen the file");
    const int synced = ::fsync(descriptor);
    const int syncError = errno;
    const int closedAgain = ::close(descriptor);
    if (synced != 0)
        failWriting(AVERROR(syncError), "cannot flush the file to disk");
    if (closedAgain != 0)
        failWriting(AVERROR(errno), "cannot close the file");
    if (temporary_ != destination_ && std::rename(path.constData(), QFile::encodeName(destination_).constData()) != 0)
        failWriting(AVERROR(errno), "cannot move the file into place");
    finished_ = true;
}

void encodeInto(OutputFile& file, AVStream& stream, AVCodecContext& encoder, AVPacket& packet, AVFrame* frame,
    const std::function<void(AVPacket&)>& prepare)
{
    const int sent = avcodec_send_frame(&encoder, frame);
    if (sent < 0)
        throw MediaError(MediaError::Kind::encoder, "the encoder rejected its input: " + errorText(sent));
    while (true) {
        const int received = avcodec_receive_packet(&encoder, &packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received < 0)
            throw MediaError(MediaError::Kind::encoder, errorText(received));
        if (prepare)
            prepare(packet);
        packet.stream_index = stream.index;
        av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
        file.write(packet);
    }
}

} // namespace kestrava::media
