#include "platform/media/AudioFileWriter.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/OutputFile.h"

#include <algorithm>

namespace kestrava {

namespace media {

namespace {

const char* muxerOf(AudioFileKind kind)
{
    switch (kind) {
    case AudioFileKind::aac:
    case AudioFileKind::aacFragments:
        return "ipod";
    case AudioFileKind::floatCaf:
        return "caf";
    case AudioFileKind::floatWav:
        return "wav";
    }
    return "wav";
}

OutputLayout layoutOf(AudioFileKind kind)
{
    switch (kind) {
    case AudioFileKind::aac:
        return OutputLayout::indexAtFront;
    case AudioFileKind::aacFragments:
        return OutputLayout::fragments;
    case AudioFileKind::floatCaf:
    case AudioFileKind::floatWav:
        break;
    }
    return OutputLayout::indexAtEnd;
}

} // namespace

class AudioEncoder {
public:
    AudioEncoder(const QString& destination, AudioFileKind kind, AudioFormat format, int64_t bitRate)
        : format_(format)
        , file_(destination, muxerOf(kind), layoutOf(kind))
    {
        if (format.sampleRate <= 0 || format.channels <= 0 || format.channels > 8)
            throw MediaError(MediaError::Kind::badInput, "unusable sound format");
        const bool aac = kind != AudioFileKind::floatCaf && kind != AudioFileKind::floatWav;
        const AVCodec* codec
            = aac ? avcodec_find_encoder(AV_CODEC_ID_AAC) : avcodec_find_encoder(AV_CODEC_ID_PCM_F32LE);
        if (!codec)
            throw MediaError(MediaError::Kind::encoder, "no audio encoder");
        encoder_.reset(avcodec_alloc_context3(codec));
        if (!encoder_)
            throw std::bad_alloc{};
        encoder_->sample_rate = format.sampleRate;
        av_channel_layout_default(&encoder_->ch_layout, format.channels);
        encoder_->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_FLT;
        encoder_->time_base = {1, format.sampleRate};
        if (aac)
            encoder_->bit_rate = bitRate;
        if (file_.context()->oformat->flags & AVFMT_GLOBALHEADER)
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int opened = avcodec_open2(encoder_.get(), codec, nullptr);
        if (opened < 0)
            throw MediaError(MediaError::Kind::encoder, "cannot start the audio encoder: " + errorText(opened));
        stream_ = file_.addStream();
        stream_->time_base = encoder_->time_base;
        const int copied = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
        if (copied < 0)
            throw MediaError(MediaError::Kind::encoder, errorText(copied));
        frameSize_ = encoder_->frame_size > 0 ? encoder_->frame_size : 4096;
        file_.begin();
    }

    void write(const PcmBuffer& sound)
    {
        if (sound.channels != format_.channels || sound.sampleRate != format_.sampleRate)
            throw MediaError(MediaError::Kind::badInput, "sound format differs from the file's");
        pending_.insert(pending_.end(), sound.samples.begin(), sound.samples.end());
        const size_t block = static_cast<size_t>(frameSize_) * format_.channels;
        size_t used = 0;
        while (pending_.size() - used >= block) {
            encodeBlock(pending_.data() + used, frameSize_);
            used += block;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    }

    void finish()
    {
        if (!pending_.empty())
            encodeBlock(pending_.data(), static_cast<int>(pending_.size() / format_.channels));
        pending_.clear();
        send(nullptr);
        file_.finish();
    }

private:
    void encodeBlock(const float* samples, int count)
    {
        const Frame frame = makeFrame();
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = format_.sampleRate;
        frame->nb_samples = count;
        if (av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0
            || av_frame_get_buffer(frame.get(), 0) < 0)
            throw std::bad_alloc{};
        if (encoder_->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            for (int channel = 0; channel < format_.channels; ++channel) {
                auto* plane = reinterpret_cast<float*>(frame->data[channel]);
                for (int i = 0; i < count; ++i)
                    plane[i] = samples[static_cast<size_t>(i) * format_.channels + channel];
            }
        } else {
            std::copy_n(
                samples, static_cast<size_t>(count) * format_.channels, reinterpret_cast<float*>(frame->data[0]));
        }
        frame->pts = position_;
        position_ += count;
        send(frame.get());
    }

    void send(AVFrame* frame) { encodeInto(file_, *stream_, *encoder_, *packet_, frame); }

    AudioFormat format_;
    OutputFile file_;
    CodecContext encoder_;
    AVStream* stream_ = nullptr;
    Packet packet_ = makePacket();
    std::vector<float> pending_;
    int frameSize_ = 1024;
    int64_t position_ = 0;
};

} // namespace media

AudioFileWriter::AudioFileWriter(const QString& destination, AudioFileKind kind, AudioFormat format, int64_t bitRate)
    : encoder_(std::make_unique<media::AudioEncoder>(destination, kind, format, bitRate))
{
}

AudioFileWriter::~AudioFileWriter() = default;

void AudioFileWriter::write(const PcmBuffer& sound)
{
    encoder_->write(sound);
}

void AudioFileWriter::finish()
{
    encoder_->finish();
}

void writeAudioFile(const QString& destination, AudioFileKind kind, const PcmBuffer& sound, int64_t bitRate)
{
    AudioFileWriter writer(destination, kind, {sound.sampleRate, sound.channels}, bitRate);
    writer.write(sound);
    writer.finish();
}

} // namespace kestrava
