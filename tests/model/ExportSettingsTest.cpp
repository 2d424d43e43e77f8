/*
 * Pins the arithmetic behind an export: frame size, frame rate, bitrate and estimated file size,
 * then the stored JSON and the error sentences. The short side and aspect give a frame, the format
 * may cap that frame and its rate, and the size estimate follows from both. The expected numbers
 * are written out, so a changed factor or cap shows up here.
 */
#include "model/ExportSettings.h"

#include "JsonTesting.h"
#include "model/ExportError.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;
using Format = ExportSettings::Format;
using Preset = ExportSettings::Preset;

namespace {

ExportSettings settings(Format format, std::int64_t shortSide, std::int64_t fps, Preset preset = Preset::custom)
{
    return {preset, format, shortSide, fps};
}

TEST(ExportEstimates, BitratesAndSizes)
{
    struct Case {
        ExportSettings settings;
        AspectRatio aspect;
        double duration;
        std::int64_t bytes;
    };
    // MP4 takes 0.06 bits per pixel: 1920 * 1080 * 60 * 0.06 is 7,464,960 bits a second, and ten
    // seconds over 8 make 9,331,200 bytes. GIF takes a tenth of a byte per pixel after its caps:
    // 960 * 540 * 20 * 10 / 10 is 10,368,000. The small square GIF is under both caps and keeps
    // its 360 and 15.
    const Case cases[] = {
        {settings(Format::mp4, 1080, 60), AspectRatio::landscape, 10, 9'331'200},
        {settings(Format::mp4, 1080, 60), AspectRatio::portrait, 10, 9'331'200},
        {settings(Format::gif, 1080, 60), AspectRatio::landscape, 10, 10'368'000},
        {settings(Format::gif, 360, 15), AspectRatio::square, 2, 2 * 360 * 360 * 15 / 10},
        {settings(Format::mp4, 1080, 60), AspectRatio::square, 10,
            static_cast<std::int64_t>(1080.0 * 1080 * 60 * 0.06 * 10 * 0.125)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.settings.estimatedBytes(c.aspect, c.duration), c.bytes);

    EXPECT_EQ(settings(Format::mp4, 1080, 60).bitrate({1920, 1080}), 7'464'960);
    EXPECT_EQ(settings(Format::mp4, 2160, 60, Preset::master4K).bitrate({3840, 2160}), 29'859'840);
    EXPECT_LT(settings(Format::mp4, 1080, 60).estimatedBytes(AspectRatio::square, 10),
        settings(Format::mp4, 1080, 60).estimatedBytes(AspectRatio::landscape, 10));
}

TEST(ExportEstimates, LongSides)
{
    // The long side is 16/9 of the short one, rounded to whole pixels: 480 gives 853.33 and so
    // 853. For GIF, short sides above 540 come down to 960 by 540, while 360 and 480 stay.
    const std::pair<int, int> sides[] = {{360, 640}, {480, 853}, {540, 960}, {720, 1280}, {1440, 2560}, {2160, 3840}};
    for (const auto& [shortSide, longSide] : sides) {
        EXPECT_EQ(
            settings(Format::mp4, shortSide, 60).estimatedFrame(AspectRatio::landscape), QSize(longSide, shortSide));
        EXPECT_EQ(
            settings(Format::mp4, shortSide, 60).estimatedFrame(AspectRatio::portrait), QSize(shortSide, longSide));
        EXPECT_EQ(
            settings(Format::mp4, shortSide, 60).estimatedFrame(AspectRatio::square), QSize(shortSide, shortSide));
        EXPECT_EQ(settings(Format::gif, shortSide, 60).estimatedFrame(AspectRatio::landscape),
            shortSide >= 540 ? QSize(960, 540) : QSize(longSide, shortSide));
    }
}

TEST(ExportEstimates, AbsurdInputsStayInRange)
{
    // The product is far beyond 64 bits, and converting such a double to an integer is undefined
    // in C++, so the estimate has to stop at the largest value. A duration that is not a number
    // gives 0.
    const auto huge = settings(Format::mp4, 1'000'000'000, 1'000'000);
    EXPECT_EQ(huge.estimatedBytes(AspectRatio::landscape, 1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(settings(Format::mp4, 1080, 60).estimatedBytes(AspectRatio::landscape, std::nan("")), 0);
}

TEST(ExportVideoSettings, FrameRatesAndKeyFrames)
{
    struct Case {
        Format format;
        std::int64_t fps, rate, keyInterval;
    };
    // GIF is held to 20 frames a second and MP4 keeps its rate. Key frames are at most two seconds
    // apart, so the interval is twice the effective rate, not the chosen one: GIF at 30 gives 20
    // and 40.
    const Case cases[] = {{Format::gif, 30, 20, 40}, {Format::mp4, 30, 30, 60}, {Format::gif, 15, 15, 30},
        {Format::gif, 20, 20, 40}, {Format::mp4, 60, 60, 120}};
    for (const auto& c : cases) {
        const auto s = settings(c.format, 1080, c.fps);
        const auto video = s.videoSettings({1920, 1080});
        EXPECT_EQ(video.width, 1920);
        EXPECT_EQ(video.height, 1080);
        EXPECT_EQ(s.effectiveFps(), c.rate);
        EXPECT_EQ(video.expectedFrameRate, c.rate);
        EXPECT_EQ(video.maxKeyFrameInterval, c.keyInterval);
        // Uses the capped rate as well: GIF at 30 gives 1920 * 1080 * 20 * 0.06 = 2,488,320.
        EXPECT_EQ(video.averageBitRate, static_cast<std::int64_t>(1920.0 * 1080 * static_cast<double>(c.rate) * 0.06));
        EXPECT_FALSE(video.allowFrameReordering);
        EXPECT_EQ(video.profile, H264Settings::Profile::high);
        EXPECT_EQ(video.colour, H264Settings::Colour::bt709);
    }
}

TEST(ExportSettingsJson, StoredStringsAndRequiredKeys)
{
    const ExportSettings initial;
    // Compares the whole text, so the key order and the stored strings are both fixed.
    EXPECT_EQ(encodeJson(initial).dump(), R"({"preset":"x","format":"MP4 H.264","shortSide":1080,"fps":60})");
    // Keys may come in any order when read.
    const auto gif = read<ExportSettings>(R"({"fps":15,"shortSide":540,"format":"GIF","preset":"master4K"})");
    EXPECT_EQ(gif, settings(Format::gif, 540, 15, Preset::master4K));
    EXPECT_EQ(roundTrip(gif), gif);
    // The preset counts in equality even when format, size and rate are the same.
    EXPECT_NE(initial, settings(Format::mp4, 1080, 60, Preset::reels));
    // In turn: a format that is only part of the stored string, a preset in the wrong case, a
    // fractional size, a size given as text, and a missing rate. Each must be an error, not a
    // default.
    for (const char* json : {R"({"preset":"x","format":"MP4","shortSide":1080,"fps":60})",
             R"({"preset":"X","format":"GIF","shortSide":1080,"fps":60})",
             R"({"preset":"x","format":"GIF","shortSide":1080.5,"fps":60})",
             R"({"preset":"x","format":"GIF","shortSide":"1080","fps":60})",
             R"({"preset":"x","format":"GIF","shortSide":1080})"})
        EXPECT_NE(readError<ExportSettings>(json), "") << json;
}

TEST(ExportErrors, Sentences)
{
    EXPECT_EQ(ExportError::cannotStart(u"disk full"_s).sentence(), u"Could not start the export: disk full"_s);
    EXPECT_EQ(ExportError::encoder(u"x264 failed"_s).sentence(), u"The encoder stopped: x264 failed"_s);
    EXPECT_STREQ(ExportError::noVideoTrack().what(), "The recording has no video. Run the agent again.");
}

} // namespace
