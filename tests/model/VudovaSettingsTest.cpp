#include "model/VudovaSettings.h"

#include "JsonTesting.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

Json required()
{
    Json json = encodeJson(VudovaSettings{});
    for (const char* key : {"useMicrophone", "followCursor", "sizing", "frame", "captionStyle"})
        json.erase(key);
    return json;
}

TEST(SettingsJson, OptionalKeysReadTheirDefaults)
{
    const auto settings = decodeJson<VudovaSettings>(required());
    EXPECT_FALSE(settings.useMicrophone);
    EXPECT_FALSE(settings.followCursor);
    EXPECT_EQ(settings.sizing, FrameSizing::fit);
    EXPECT_EQ(settings.frame, BrowserFrame::dark);
    EXPECT_EQ(settings.captionStyle, CaptionStyle::ink);
    EXPECT_FALSE(settings.film);
}

TEST(SettingsJson, RequiredKeysAndEnumerations)
{
    for (const char* key :
        {"autoZoomScale", "springSpeed", "canvasPadding", "cornerRadius", "smoothFollow", "clickRipple", "cursorSize",
            "watermark", "voiceEnabled", "captionsEnabled", "zoomEnabled", "showCursor"}) {
        Json json = required();
        json.erase(key);
        EXPECT_NE(readError<VudovaSettings>(json.dump()), "") << key;
    }
    Json capital = required();
    capital["frame"] = "Dark";
    EXPECT_NE(readError<VudovaSettings>(capital.dump()), "");
    Json wrongType = required();
    wrongType["watermark"] = 1;
    EXPECT_NE(readError<VudovaSettings>(wrongType.dump()), "");
}

TEST(SettingsJson, InitialSettingsWriteSeventeenKeys)
{
    const VudovaSettings initial;
    const auto json = encodeJson(initial);
    EXPECT_EQ(json.size(), 17u);
    EXPECT_EQ(json.begin().key(), "autoZoomScale");
    EXPECT_EQ((--json.end()).key(), "captionStyle");
    EXPECT_EQ(json["sizing"], "follow");
    EXPECT_EQ(json["frame"], "light");
    EXPECT_EQ(roundTrip(initial), initial);

    VudovaSettings filmed;
    filmed.film = FilmStyle{};
    filmed.film->titles = false;
    EXPECT_EQ(encodeJson(filmed).size(), 18u);
    EXPECT_EQ(roundTrip(filmed), filmed);
    EXPECT_NE(filmed, initial);
}

TEST(FrameSizingAperture, VisibleFractions)
{
    struct Case {
        FrameSizing sizing;
        QSizeF source, output, expected;
    };
    const Case cases[] = {
        {FrameSizing::follow, {1440, 900}, {1920, 1080}, {1, 0.9}},
        {FrameSizing::follow, {1920, 1080}, {1080, 1920}, {0.31640625, 1}},
        {FrameSizing::follow, {1920, 1080}, {3840, 2160}, {1, 1}},
        {FrameSizing::fit, {1920, 1080}, {1080, 1920}, {1, 1}},
        {FrameSizing::follow, {0, 1080}, {1080, 1920}, {1, 1}},
        {FrameSizing::follow, {1920, 1080}, {1080, -1}, {1, 1}},
    };
    for (const auto& c : cases) {
        const QSizeF result = aperture(c.sizing, c.source, c.output);
        EXPECT_DOUBLE_EQ(result.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(result.height(), c.expected.height());
    }
}

} // namespace
