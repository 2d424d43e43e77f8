#include "platform/media/MovieSimilarity.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kestrava {

using namespace media;

namespace {

void check(int result)
{
    if (result < 0)
        throw MediaError(MediaError::Kind::badInput, "similarity filter: " + errorText(result));
}

// A graph of two picture sources into libavfilter's ssim filter, which stamps each pair's similarity on its output.
class SsimGraph {
public:
    explicit SsimGraph(const AVFrame& first)
        : graph_(avfilter_graph_alloc())
    {
        if (!graph_)
            throw std::bad_alloc{};
        const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/1:pixel_aspect=1/1")
                                         .arg(first.width)
                                         .arg(first.height)
                                         .arg(first.format)
                                         .toLatin1();
        AVFilterContext* ssim = nullptr;
        check(
            avfilter_graph_create_filter(&ssim, avfilter_get_by_name("ssim"), "ssim", nullptr, nullptr, graph_.get()));
        for (unsigned i = 0; i < sources_.size(); ++i) {
            check(avfilter_graph_create_filter(&sources_[i], avfilter_get_by_name("buffer"), i ? "b" : "a",
                arguments.constData(), nullptr, graph_.get()));
            check(avfilter_link(sources_[i], 0, ssim, i));
        }
        check(avfilter_graph_create_filter(
            &sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_.get()));
        check(avfilter_link(ssim, 0, sink_, 0));
        check(avfilter_graph_config(graph_.get(), nullptr));
    }

    // Gives the pair shown at `index`; nothing to end both inputs.
    void add(AVFrame* a, AVFrame* b, std::int64_t index)
    {
        const std::array<AVFrame*, 2> pair{a, b};
        for (size_t i = 0; i < pair.size(); ++i) {
            if (pair[i])
                pair[i]->pts = index;
            check(av_buffersrc_add_frame_flags(sources_[i], pair[i], AV_BUFFERSRC_FLAG_KEEP_REF));
        }
    }

    // Adds the similarity of each pair the filter has finished to `into`.
    void collect(MovieSimilarity& into)
    {
        while (av_buffersink_get_frame(sink_, out_.get()) >= 0) {
            const AVDictionaryEntry* all = av_dict_get(out_->metadata, "lavfi.ssim.All", nullptr, 0);
            if (!all)
                throw MediaError(MediaError::Kind::badInput, "similarity filter: no measure");
            // Written with the process locale's decimal sign, and so read back.
            const double similarity = std::strtod(all->value, nullptr);
            into.mean += similarity;
            into.lowest = into.pictures ? std::min(into.lowest, similarity) : similarity;
            ++into.pictures;
            av_frame_unref(out_.get());
        }
    }

private:
    FilterGraph graph_;
    std::array<AVFilterContext*, 2> sources_{};
    AVFilterContext* sink_ = nullptr;
    Frame out_ = makeFrame();
};

} // namespace

MovieSimilarity MovieSimilarity::of(const QString& a, const QString& b)
{
    std::array<VideoDecoder, 2> movies{VideoDecoder(a, {}), VideoDecoder(b, {})};
    std::array<Frame, 2> frames{makeFrame(), makeFrame()};
    MovieSimilarity result;
    std::optional<SsimGraph> graph;
    for (std::int64_t index = 0; movies[0].next(frames[0]) && movies[1].next(frames[1]); ++index) {
        if (frames[0]->width != frames[1]->width || frames[0]->height != frames[1]->height
            || frames[0]->format != frames[1]->format)
            throw MediaError(MediaError::Kind::badInput, "pictures of another size or format");
        if (!graph)
            graph.emplace(*frames[0]);
        graph->add(frames[0].get(), frames[1].get(), index);
        graph->collect(result);
    }
    if (graph) {
        graph->add(nullptr, nullptr, 0);
        graph->collect(result);
    }
    if (result.pictures)
        result.mean /= static_cast<double>(result.pictures);
    return result;
}

} // namespace kestrava
