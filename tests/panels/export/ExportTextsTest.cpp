/*
 * Checks the words shown around an export: frame size and byte estimate, the one notice, the
 * proposed file name, progress and button labels. Three of the four tests walk a table, so a new
 * case is a new row. No widget or model is built: the functions get settings, flags and, where
 * numbers are formatted, a locale as arguments.
 */
#include "panels/export/ExportTexts.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Preset = ExportSettings::Preset;
using FileFormat = ExportSettings::Format;

// Fixed locales keep the expected decimal signs independent of the machine's own.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

TEST(ExportTexts, SizesAndEstimatesInDecimalUnits)
{
    struct Case {
        ExportSettings settings;
        AspectRatio aspect;
        double seconds;
        const char* size;
        qint64 bytes;
        const char* english;
        const char* german;
    };
    // MP4 rows follow width × height × frame rate × seconds × 0.06 bits / 8: 1920 × 1080 × 60 × 30
    // gives 27993600 bytes. GIF rows count 0.1 byte a pixel at 20 frames a second whatever rate is
    // set, and a height of 1080 falls to 540: 960 × 540 × 20 × 10 × 0.1 = 10368000. The width 480
    // × 16 / 9 = 853.33 becomes 853.
    const Case cases[] = {
        {{Preset::x, FileFormat::mp4, 1080, 60}, AspectRatio::landscape, 30, "1920 × 1080", 27993600, "≈ 27.99 MB",
            "≈ 27,99 MB"},
        {{Preset::master4K, FileFormat::mp4, 2160, 60}, AspectRatio::landscape, 30, "3840 × 2160", 111974400,
            "≈ 111.97 MB", "≈ 111,97 MB"},
        {{Preset::custom, FileFormat::gif, 1080, 60}, AspectRatio::landscape, 10, "960 × 540", 10368000, "≈ 10.37 MB",
            "≈ 10,37 MB"},
        {{Preset::custom, FileFormat::gif, 360, 30}, AspectRatio::square, 10, "360 × 360", 2592000, "≈ 2.59 MB",
            "≈ 2,59 MB"},
        {{Preset::reels, FileFormat::mp4, 1080, 60}, AspectRatio::portrait, 30, "1080 × 1920", 27993600, "≈ 27.99 MB",
            "≈ 27,99 MB"},
        {{Preset::custom, FileFormat::mp4, 480, 30}, AspectRatio::landscape, 1, "853 × 480", 92124, "≈ 92.12 kB",
            "≈ 92,12 kB"},
        // An empty film counts 0.1 s.
        {{Preset::x, FileFormat::mp4, 1080, 60}, AspectRatio::landscape, 0.1, "1920 × 1080", 93312, "≈ 93.31 kB",
            "≈ 93,31 kB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(ExportTexts::sizeText(c.settings, c.aspect), QString::fromUtf8(c.size));
        EXPECT_EQ(c.settings.estimatedBytes(c.aspect, c.seconds), c.bytes);
        EXPECT_EQ(ExportTexts::estimate(c.settings, c.aspect, c.seconds, english), QString::fromUtf8(c.english));
        EXPECT_EQ(ExportTexts::estimate(c.settings, c.aspect, c.seconds, german), QString::fromUtf8(c.german));
    }
}

TEST(ExportTexts, OneNoticeByPriority)
{
    using Notice = std::optional<QString>;
    const QString record = QStringLiteral("Record the scenes to export your video.");
    const QString gif = QStringLiteral("Animated GIFs are silent and limited to 540p at 20 fps.");
    const QString overlap
        = QStringLiteral("Some lines overlap. Use Fit voice in the timeline to adjust scene lengths.");
    struct Case {
        bool recording;
        FileFormat format;
        bool overlapping;
        bool voice;
        Notice text;
    };
    // A missing recording beats the GIF limits, which beat the overlap. Overlapping lines matter
    // only together with a voice, so either one alone gives no notice.
    const Case cases[] = {
        {false, FileFormat::gif, true, true, record},
        {true, FileFormat::gif, true, true, gif},
        {true, FileFormat::mp4, true, true, overlap},
        {true, FileFormat::mp4, true, false, std::nullopt},
        {true, FileFormat::mp4, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto notice = ExportTexts::notice(c.recording, c.format, c.overlapping, c.voice);
        // Reduced to its text, so that an absent notice compares equal to an expected nullopt.
        EXPECT_EQ(notice ? Notice(notice->text) : std::nullopt, c.text);
        if (notice) {
            // The overlap has the warning colour, the other two notices the muted one.
            EXPECT_EQ(notice->colour.light, (c.text == overlap ? Theme::warning : Theme::muted).light);
        }
    }
}

// A slash becomes a hyphen, a leading dot is dropped because it would hide the file on Unix, and a
// blank title gets a default name. Inner dots stay: shop.example gains .gif after its own ending.
TEST(ExportTexts, ProposedNamesAreVisibleFileNames)
{
    const struct {
        const char* title;
        FileFormat format;
        const char* name;
    } cases[] = {
        {"Velmora", FileFormat::mp4, "Velmora.mp4"},
        {"shop.example", FileFormat::gif, "shop.example.gif"},
        {"Mail — Inbox/Drafts", FileFormat::mp4, "Mail — Inbox-Drafts.mp4"},
        {"", FileFormat::mp4, "Untitled video.mp4"},
        {"  ", FileFormat::gif, "Untitled video.gif"},
        {".hidden", FileFormat::mp4, "hidden.mp4"},
        {"/", FileFormat::mp4, "-.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportTexts::proposedName(QString::fromUtf8(c.title), c.format), QString::fromUtf8(c.name));
}

TEST(ExportTexts, ProgressAndButtons)
{
    EXPECT_EQ(ExportTexts::progress(0.426, english), QStringLiteral("43%"));
    // German puts a no-break space before the sign.
    EXPECT_EQ(ExportTexts::progress(0.426, german), QString::fromUtf8("43\u00A0%"));
    // Not a number counts as 0 and 1.7 is held at 100, so the bar's text stays a percentage.
    EXPECT_EQ(ExportTexts::progress(std::nan(""), english), QStringLiteral("0%"));
    EXPECT_EQ(ExportTexts::progress(1.7, english), QStringLiteral("100%"));
    EXPECT_EQ(ExportTexts::exportLabel(FileFormat::gif), QStringLiteral("Export GIF"));
    EXPECT_EQ(ExportTexts::exportLabel(FileFormat::mp4), QStringLiteral("Export MP4"));
    EXPECT_EQ(ExportTexts::fileFilter(FileFormat::gif), QStringLiteral("GIF image (*.gif)"));
}
