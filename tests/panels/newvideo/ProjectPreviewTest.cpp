/*
 * Checks the static helpers behind the page preview: the stage size for each format, the texts
 * shown while a page opens or fails, and the rule for the recording-plan hint. The functions take
 * a format or a setup and return a value, so no widget or page load is needed. The setups start
 * from CreatorText::freshSetup() and change only the fields under test.
 */
#include "panels/newvideo/ProjectPreview.h"

#include "panels/newvideo/CreatorText.h"

#include <gtest/gtest.h>

using namespace kestrava;

// Height limits all three formats at 356: landscape is 356 × 16 / 9 = 632.9, rounded to 633,
// portrait is 356 × 9 / 16 = 200.25, rounded to 200.
TEST(ProjectPreview, EachFormatFitsTheBox)
{
    EXPECT_EQ(ProjectPreview::fitted(AspectRatio::landscape), QSize(633, 356));
    EXPECT_EQ(ProjectPreview::fitted(AspectRatio::portrait), QSize(200, 356));
    EXPECT_EQ(ProjectPreview::fitted(AspectRatio::square), QSize(356, 356));
}

// Only the host appears, without scheme, port or path. An address that cannot be used, or that
// carries a user name and password, gets the general wording, so none of its parts is shown.
TEST(ProjectPreview, TextsNameTheAddressHostOrAWebsite)
{
    const struct {
        const char* address;
        const char* opening;
        const char* failure;
    } cases[] = {
        {"example.com/pricing", "Opening example.com…", "Couldn’t load example.com"},
        {"  http://localhost:3000/app ", "Opening localhost…", "Couldn’t load localhost"},
        {"exa mple.com", "Opening website…", "Couldn’t load this website"},
        {"user:secret@example.com", "Opening website…", "Couldn’t load this website"},
        {"", "Opening website…", "Couldn’t load this website"},
    };
    for (const auto& item : cases) {
        ProjectSetup setup = CreatorText::freshSetup();
        setup.address = QString::fromUtf8(item.address);
        EXPECT_EQ(ProjectPreview::openingText(setup), QString::fromUtf8(item.opening)) << item.address;
        EXPECT_EQ(ProjectPreview::failureText(setup), QString::fromUtf8(item.failure)) << item.address;
    }
    EXPECT_EQ(ProjectPreview::previewLabel(
                  QStringLiteral("https://example.com"), AspectRatio::portrait, BackdropPreset::softMesh),
        QStringLiteral("Preview of https://example.com, 9:16, Soft Mesh"));
}

// White space alone, line breaks and tabs included, is no instruction. The sample shows the hint
// even with an empty scenario.
TEST(ProjectPreview, TheHintShowsWhenTheFirstProjectGetsAnInstruction)
{
    const struct {
        ProjectSetup::Source source;
        const char* scenario;
        bool hint;
    } cases[] = {
        {ProjectSetup::Source::website, "", false},
        {ProjectSetup::Source::website, " \n\t \n", false},
        {ProjectSetup::Source::website, " x ", true},
        {ProjectSetup::Source::sample, "", true},
    };
    for (const auto& item : cases) {
        ProjectSetup setup = CreatorText::freshSetup();
        setup.source = item.source;
        setup.scenario = QString::fromUtf8(item.scenario);
        EXPECT_EQ(ProjectPreview::showsHint(setup), item.hint) << item.scenario;
    }
}
