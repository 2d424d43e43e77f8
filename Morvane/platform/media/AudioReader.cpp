/*
 * Decodes sound into interleaved float samples and changes its tempo. AudioDecoder does the
 * streaming work: packets pass through the StreamFeed to the codec, decoded frames through the
 * resampler into a pending buffer, and reads take from that buffer. AudioReader forwards to it,
 * while the whole-sound functions loop over it in blocks so that a stop can be noticed between
 * them. The tempo change is separate: it pushes a finished buffer through an FFmpeg filter graph.
 */
#include "platform/media/AudioReader.h"

#include "base/Cancelled.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrava {

namespace media {

// Holds the state of one decoding run. Samples in the pending buffer already have the output rate
// and channel count, so everything after convert() counts in output frames, while timestamps from
// the file are in the stream's time base.
class AudioDecoder {
public:
    AudioDecoder(const QString& path, std::optional<AudioFormat> output)
        : input_(openInput(path))
    {
        open(path.toStdString(), output);
    }

    // Members are initialised in the order of their declaration, so memory_ is filled before
    // input_ takes the format context out of it. The byte reader that this context uses stays in
    // memory_.
    AudioDecoder(std::unique_ptr<MemoryInput> memory, std::optional<AudioFormat> output)
        : memory_(std::move(memory))
        , input_(std::move(memory_->format))
    {
        open("sound in memory", output);
    }

    // Shared by both constructors once input_ is set. The resampler comes last because it needs
    // the decoder's layout and the settled output format.
    void open(const std::string& name, std::optional<AudioFormat> output)
    {
        stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream_ < 0)
            throw MediaError(MediaError::Kind::noAudio, name);
        // Packets of the other streams, such as the pictures of a movie, are of no use here, so
        // the demuxer is told to drop them.
        for (unsigned i = 0; i < input_->nb_streams; ++i)
            if (static_cast<int>(i) != stream_)
                input_->streams[i]->discard = AVDISCARD_ALL;
        const AVStream& stream = *input_->streams[stream_];
        decoder_ = openDecoder(stream);
        fileFormat_ = {decoder_->sample_rate, decoder_->ch_layout.nb_channels};
        if (fileFormat_.sampleRate <= 0 || fileFormat_.channels <= 0)
            throw MediaError(MediaError::Kind::unreadable, "sound without a rate or channels");
        // With a time base of 1/44100, a start of -1024 and a duration of 45056, the length is
        // 44032 frames. The container's overall duration is used only when the stream states none.
        if (stream.duration != AV_NOPTS_VALUE) {
            // Sound stamped before zero is not played (see seekTarget_).
            const int64_t before = stream.start_time != AV_NOPTS_VALUE ? std::min<int64_t>(stream.start_time, 0) : 0;
            fileFrames_ = av_rescale_q(std::max<int64_t>(0, stream.duration + before), stream.time_base,
                AVRational{1, fileFormat_.sampleRate});
        } else if (input_->duration != AV_NOPTS_VALUE)
            fileFrames_ = av_rescale(input_->duration, fileFormat_.sampleRate, AV_TIME_BASE);
        output_ = output.value_or(fileFormat_);
        if (output_.sampleRate == 0)
            output_.sampleRate = fileFormat_.sampleRate;
        if (output_.channels == 0)
            output_.channels = fileFormat_.channels;
        if (output_.sampleRate <= 0 || output_.channels <= 0 || output_.channels > 8)
            throw MediaError(MediaError::Kind::badInput, "unusable output sound format");
        openResampler();
    }

    AudioFormat fileFormat() const { return fileFormat_; }
    int64_t fileFrames() const { return fileFrames_; }
    AudioFormat format() const { return output_; }
    // Needs both the flush and an emptied buffer: after the last packet there may still be samples
    // waiting to be read. It stays false until a read has reached the end, even for a stream
    // without samples.
    bool finished() const { return flushed_ && offset_ >= pending_.size(); }

    // Everything that remembers the old position is renewed: the codec's buffers, the resampler's
    // delay line, the pending samples and the feed's end state. Without that, sound from before
    // the jump would be heard after it, or a reader that had reached its end would stay finished.
    void seek(double seconds)
    {
        const AVStream& stream = *input_->streams[stream_];
        // Decoding starts a little earlier and drops up to the asked time: the first frames after a seek lack
        // their overlap with the frames before them.
        constexpr double preroll = 0.1;
        // For 2 s in a time base of 1/44100 the target is about 1.9 × 44100 = 83790. The backward
        // flag lets the demuxer land at or before it, and the surplus is dropped once the first
        // frame shows its real time.
        const int64_t target = static_cast<int64_t>(std::floor((seconds - preroll) / av_q2d(stream.time_base)));
        if (av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
            throw MediaError(MediaError::Kind::unreadable, "cannot seek in the sound");
        avcodec_flush_buffers(decoder_.get());
        openResampler();
        pending_.clear();
        offset_ = 0;
        feed_.restart();
        flushed_ = false;
        seekTarget_ = seconds;
    }

    // Decodes until enough samples are pending or the stream is flushed, then copies them out. A
    // request below one frame returns an empty buffer without decoding anything.
    PcmBuffer read(int64_t frames)
    {
        PcmBuffer out{output_.sampleRate, output_.channels, {}};
        if (frames < 1)
            return out;
        // Counts samples, not frames: 4096 stereo frames are 8192 samples.
        const size_t wanted = static_cast<size_t>(frames) * output_.channels;
        while (pending_.size() - offset_ < wanted && !flushed_)
            decodeMore();
        const size_t count = std::min(wanted, pending_.size() - offset_);
        out.samples.assign(pending_.begin() + static_cast<std::ptrdiff_t>(offset_),
            pending_.begin() + static_cast<std::ptrdiff_t>(offset_ + count));
        offset_ += count;
        // Consumed samples are removed only after more than 1048576 have gathered, about 12 s of
        // stereo at 44100 Hz. Erasing at every read would move the unread rest each time.
        if (offset_ > (1u << 20)) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset_));
            offset_ = 0;
        }
        return out;
    }

private:
    // Builds a fresh resampler from the decoder's format to the output format. A seek calls it
    // again, which also throws away samples the old one still held.
    void openResampler()
    {
        AVChannelLayout in{};
        // Some files give a channel count without saying which speakers are meant; the resampler
        // needs a definite layout, so the default one for that count is taken.
        if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, decoder_->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in, &decoder_->ch_layout);
        AVChannelLayout out{};
        av_channel_layout_default(&out, output_.channels);
        SwrContext* context = nullptr;
        const int made = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_FLT, output_.sampleRate, &in,
            decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr);
        // Read before the layout is released, since releasing it clears the count.
        const int inChannels = in.nb_channels;
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        resampler_.reset(context);
        if (made < 0)
            throw MediaError(MediaError::Kind::unreadable, errorText(made));
        if (inChannels == 1 && output_.channels == 2) {
            // Mono plays at full level on both sides.
            const double both[2] = {1.0, 1.0};
            // The matrix and the options below must be set before swr_init, which builds the
            // conversion from them.
            swr_set_matrix(context, both, 1);
        }
        av_opt_set_int(context, "filter_size", 64, 0);
        av_opt_set_int(context, "linear_interp", 1, 0);
        const int opened = swr_init(context);
        if (opened < 0)
            throw MediaError(MediaError::Kind::unreadable, errorText(opened));
    }

    // Appends one converted frame to the pending samples. A null frame drains what the resampler
    // still holds, which is how the tail of the sound comes out.
    void convert(const AVFrame* frame)
    {
        const int inSamples = frame ? frame->nb_samples : 0;
        // This is an upper bound that includes samples held back from earlier frames, so the
        // buffer is cut to the count really made after the conversion.
        const int capacity = swr_get_out_samples(resampler_.get(), inSamples);
        if (capacity <= 0)
            return;
        std::vector<float> converted(static_cast<size_t>(capacity) * output_.channels);
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(converted.data())};
        const int made = swr_convert(resampler_.get(), outPlanes, capacity,
            frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
        if (made < 0)
            throw MediaError(MediaError::Kind::unreadable, errorText(made));
        converted.resize(static_cast<size_t>(made) * output_.channels);
        size_t skip = 0;
        // The drop can span several frames: with 4410 to drop and 1024 made each time, four blocks
        // vanish whole and the fifth loses its first 314 frames.
        if (dropFrames_ > 0) {
            const int64_t dropped = std::min<int64_t>(dropFrames_, made);
            skip = static_cast<size_t>(dropped) * output_.channels;
            dropFrames_ -= dropped;
        }
        pending_.insert(pending_.end(), converted.begin() + static_cast<std::ptrdiff_t>(skip), converted.end());
    }

    // Takes one step: at most one decoded frame is converted, and a step may add no samples at
    // all, so read() repeats it. When the feed runs out, the next call drains the resampler and
    // sets flushed_, which ends that loop.
    void decodeMore()
    {
        if (feed_.ended()) {
            convert(nullptr);
            flushed_ = true;
            return;
        }
        if (!feed_.receive(input_.get(), decoder_.get(), stream_, frame_.get()))
            return;
        // A target of 2.0 s and a first frame at 1.9 s give 4410 frames to drop at 44100 Hz. A
        // first frame later than the target drops nothing, and no silence is put in its place. The
        // target is cleared so that only the first frame sets the count.
        if (seekTarget_) {
            // At the start and after a seek, drop the samples before the asked time.
            const int64_t stamp = frame_->best_effort_timestamp;
            if (stamp != AV_NOPTS_VALUE) {
                const double start = static_cast<double>(stamp) * av_q2d(input_->streams[stream_]->time_base);
                dropFrames_ = std::max<int64_t>(0, std::llround((*seekTarget_ - start) * output_.sampleRate));
            }
            seekTarget_.reset();
        }
        convert(frame_.get());
        av_frame_unref(frame_.get());
    }

    // The bytes of a sound read from memory; outlives the context that reads them.
    std::unique_ptr<MemoryInput> memory_;
    InputFormat input_;
    CodecContext decoder_;
    ResampleContext resampler_;
    StreamFeed feed_;
    Frame frame_ = makeFrame();
    int stream_ = -1;
    AudioFormat fileFormat_;
    AudioFormat output_;
    int64_t fileFrames_ = 0;
    // Interleaved output samples; those before offset_ have already been handed out. The offset
    // counts samples and moves by whole frames.
    std::vector<float> pending_;
    size_t offset_ = 0;
    // Sound stamped before zero, as the encoder delay of a fragmented file is, does not play.
    std::optional<double> seekTarget_ = 0.0;
    // Output frames still to be dropped, counted after resampling.
    int64_t dropFrames_ = 0;
    bool flushed_ = false;
};

} // namespace media

using namespace media;

AudioReader::AudioReader(const QString& path, std::optional<AudioFormat> output)
    : decoder_(std::make_unique<media::AudioDecoder>(path, output))
{
}

AudioReader::~AudioReader() = default;

AudioFormat AudioReader::fileFormat() const
{
    return decoder_->fileFormat();
}

int64_t AudioReader::fileFrames() const
{
    return decoder_->fileFrames();
}

AudioFormat AudioReader::format() const
{
    return decoder_->format();
}

void AudioReader::seek(double seconds)
{
    decoder_->seek(seconds);
}

PcmBuffer AudioReader::read(int64_t frames)
{
    return decoder_->read(frames);
}

bool AudioReader::finished() const
{
    return decoder_->finished();
}

// Seeks only for a start above zero, because a new reader already begins at time zero.
PcmBuffer decodeAudio(
    const QString& path, AudioFormat format, double start, std::optional<double> length, std::stop_token token)
{
    AudioReader reader(path, format);
    if (start > 0)
        reader.seek(start);
    PcmBuffer sound{format.sampleRate, format.channels, {}};
    // A length of 1.5 s at 44100 Hz asks for 66150 frames, and a negative length asks for none.
    // Without a length the loop runs until the reader is finished.
    const std::optional<int64_t> wanted
        = length ? std::optional<int64_t>(std::llround(std::max(*length, 0.0) * format.sampleRate)) : std::nullopt;
    constexpr int64_t chunk = 65536;
    while (!reader.finished() && (!wanted || sound.frames() < *wanted)) {
        throwIfCancelled(token);
        // The last request is cut to what is still missing, so the sound doesn't grow past the
        // wanted count.
        const PcmBuffer more = reader.read(wanted ? std::min(chunk, *wanted - sound.frames()) : chunk);
        if (more.empty())
            break;
        sound.append(more);
    }
    // Only a file that ends early, or has nothing after the start, leaves something to fill here.
    if (wanted)
        sound.fitTo(*wanted);
    return sound;
}

// Works on the decoder directly, since AudioReader opens paths only. The bytes are moved into the
// memory input, which the decoder keeps until it is destroyed.
PcmBuffer decodeMp3(QByteArray bytes, AudioFormat format, std::stop_token token)
{
    media::AudioDecoder decoder(openMemoryInput(std::move(bytes), "mp3"), format);
    PcmBuffer sound{format.sampleRate, format.channels, {}};
    constexpr int64_t chunk = 65536;
    while (!decoder.finished()) {
        throwIfCancelled(token);
        const PcmBuffer more = decoder.read(chunk);
        if (more.empty())
            break;
        sound.append(more);
    }
    return sound;
}

// Feeds the sound in blocks through a chain of source, tempo filters, format filter and sink, and
// collects what comes out. The filters need not give exactly the expected number of frames, so the
// result is fitted to the computed length at the end.
PcmBuffer changeTempo(const PcmBuffer& sound, double speed)
{
    if (!std::isfinite(speed) || speed < 0.01 || speed > 100 || sound.channels <= 0 || sound.sampleRate <= 0)
        throw MediaError(MediaError::Kind::badInput, "tempo change out of range");
    const int64_t length = std::llround(static_cast<double>(sound.frames()) / speed);
    // At normal speed a copy avoids running the samples through the filter, and an empty sound has
    // nothing to feed it.
    if (std::abs(speed - 1.0) < 1e-9 || sound.empty()) {
        PcmBuffer same = sound;
        same.fitTo(length);
        return same;
    }
    // atempo takes 0.5 to 100; slower speeds are a chain of halvings.
    std::vector<double> tempos;
    double rest = speed;
    // A speed of 0.2 becomes 0.5, 0.5 and 0.8, whose product is 0.2 again. At the lowest speed,
    // 0.01, six halvings leave 0.64.
    while (rest < 0.5) {
        tempos.push_back(0.5);
        rest /= 0.5;
    }
    tempos.push_back(rest);

    FilterGraph graph(avfilter_graph_alloc());
    if (!graph)
        throw std::bad_alloc{};
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, sound.channels);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    // The time base is one frame, so the position of a block in the sound serves directly as its
    // timestamp.
    const QByteArray sourceArguments = QStringLiteral("time_base=1/%1:sample_rate=%1:sample_fmt=flt:channel_layout=%2")
                                           .arg(sound.sampleRate)
                                           .arg(QString::fromLatin1(layoutName))
                                           .toLatin1();
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    auto check = [](int result) {
        if (result < 0)
            throw MediaError(MediaError::Kind::badInput, "tempo filter: " + errorText(result));
    };
    check(avfilter_graph_create_filter(
        &source, avfilter_get_by_name("abuffer"), "in", sourceArguments.constData(), nullptr, graph.get()));
    check(
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, graph.get()));
    AVFilterContext* previous = source;
    // Links the next filter behind the last one, so the order of the calls is the order of the
    // chain.
    auto append = [&](AVFilterContext* next) {
        check(avfilter_link(previous, 0, next, 0));
        previous = next;
    };
    for (const double tempo : tempos) {
        // Allocated without being initialised, because the tempo has to be set before
        // avfilter_init_str runs.
        AVFilterContext* atempo = avfilter_graph_alloc_filter(graph.get(), avfilter_get_by_name("atempo"), nullptr);
        if (!atempo)
            throw std::bad_alloc{};
        // A number, not filter text: FFmpeg reads decimals in filter text with the process locale.
        check(av_opt_set_double(atempo, "tempo", tempo, AV_OPT_SEARCH_CHILDREN));
        check(avfilter_init_str(atempo, nullptr));
        append(atempo);
    }
    AVFilterContext* format = nullptr;
    // Brings the output back to interleaved float whatever format the tempo filter hands over;
    // collect reads the first data plane as such.
    check(avfilter_graph_create_filter(
        &format, avfilter_get_by_name("aformat"), "format", "sample_fmts=flt", nullptr, graph.get()));
    append(format);
    append(sink);
    check(avfilter_graph_config(graph.get(), nullptr));

    PcmBuffer out{sound.sampleRate, sound.channels, {}};
    out.samples.reserve(static_cast<size_t>(length * sound.channels + 4096));
    const Frame received = makeFrame();
    auto collect = [&] {
        while (av_buffersink_get_frame(sink, received.get()) >= 0) {
            const auto* data = reinterpret_cast<const float*>(received->data[0]);
            out.samples.insert(out.samples.end(), data, data + received->nb_samples * sound.channels);
            av_frame_unref(received.get());
        }
    };
    constexpr int64_t block = 4096;
    for (int64_t at = 0; at < sound.frames(); at += block) {
        const int count = static_cast<int>(std::min(block, sound.frames() - at));
        const Frame frame = makeFrame();
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = sound.sampleRate;
        frame->nb_samples = count;
        check(av_channel_layout_copy(&frame->ch_layout, &layout));
        check(av_frame_get_buffer(frame.get(), 0));
        std::copy_n(sound.samples.data() + at * sound.channels, count * sound.channels,
            reinterpret_cast<float*>(frame->data[0]));
        frame->pts = at;
        // The source takes over the frame's buffer and leaves the frame blank, so each block gets
        // a frame of its own.
        check(av_buffersrc_add_frame(source, frame.get()));
        // Emptying the sink after each block keeps finished frames from piling up in the graph.
        collect();
    }
    // A null frame marks the end and makes the tempo filter release the samples it still holds;
    // without it the tail would be missing.
    check(av_buffersrc_add_frame(source, nullptr));
    collect();
    av_channel_layout_uninit(&layout);
    out.fitTo(length);
    return out;
}

} // namespace kestrava
