#include "export/FramePipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrava {
namespace {

constexpr int inFlight = 8;
constexpr std::int64_t longest = 4;
constexpr int making = 2;

// What the pipeline holds: frames alive, the most at once, runs being made, frames read so far.
struct Ledger {
    std::mutex mutex;
    std::condition_variable changed;
    int alive = 0;
    int most = 0;
    int beingMade = 0;
    std::int64_t read = 0;
};

// A made frame, counted while it or a copy lives (copies share it, as converted pictures share their planes).
class Frame {
public:
    Frame(Ledger& ledger, std::int64_t index)
        : token_(new std::int64_t(index), Forget{&ledger})
    {
        std::lock_guard lock(ledger.mutex);
        ledger.most = std::max(ledger.most, ++ledger.alive);
    }
    std::int64_t index() const { return *token_; }

private:
    struct Forget {
        Ledger* ledger;
        void operator()(std::int64_t* index) const
        {
            delete index;
            {
                std::lock_guard lock(ledger->mutex);
                --ledger->alive;
            }
            ledger->changed.notify_all();
        }
    };
    std::shared_ptr<const std::int64_t> token_;
};

struct Case {
    const char* name;
    std::vector<std::int64_t> lengths; // run lengths, over and over
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class FramePipelineTest : public testing::TestWithParam<Case> { };

// The writer lags behind: it takes the first frame of each run only once the drawing has made all it may, so a
// pipeline that let more frames in flight would have them alive by then.
TEST_P(FramePipelineTest, HoldsNoMoreFramesThanItsCapWhenTheWriterLags)
{
    const std::vector<std::int64_t>& lengths = GetParam().lengths;
    constexpr std::int64_t count = 60;
    Ledger ledger;
    std::vector<std::int64_t> starts;
    std::size_t next = 0;
    const auto source = [&](std::int64_t first) {
        const std::int64_t length = lengths[next++ % lengths.size()];
        {
            std::lock_guard lock(ledger.mutex);
            starts.push_back(first);
            ledger.read = std::min(count, first + length);
        }
        return FrameRun<std::int64_t>{first, length};
    };
    const auto make = [&](std::int64_t first, const FrameRun<std::int64_t>& run) {
        {
            std::lock_guard lock(ledger.mutex);
            ++ledger.beingMade;
        }
        std::vector<Frame> frames;
        for (std::int64_t i = first; i < first + run.length; ++i)
            frames.emplace_back(ledger, i);
        {
            std::lock_guard lock(ledger.mutex);
            --ledger.beingMade;
        }
        ledger.changed.notify_all();
        return frames;
    };
    std::vector<std::int64_t> taken;
    const auto take = [&](std::int64_t i, Frame frame) {
        std::unique_lock lock(ledger.mutex);
        if (std::find(starts.begin(), starts.end(), i) != starts.end())
            ledger.changed.wait(lock,
                [&] { return ledger.beingMade == 0 && (ledger.alive > inFlight - longest || ledger.read == count); });
        EXPECT_EQ(frame.index(), i);
        taken.push_back(i);
    };
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    runFramePipeline(count, inFlight, longest, making, pool, source, make, take, std::stop_token());

    ASSERT_EQ(taken.size(), static_cast<std::size_t>(count));
    EXPECT_LE(ledger.most, inFlight);
    EXPECT_EQ(ledger.alive, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, FramePipelineTest,
    testing::Values(Case{"longest", {4}}, Case{"growing", {1, 2, 3, 4}}, Case{"three", {3}}, Case{"single", {1}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrava
