/*
 * Checks how the frame shape and the export settings move together in the model. Changing the
 * aspect ratio can switch the preset, and applying a preset can switch the aspect ratio; either
 * way one undo step covers both, so a single undo restores the pair. Hand changes to the settings
 * are undo steps as well. The tests also cover calls on a locked script and a quick export with
 * nothing to save.
 */
#include "AnsweringDialogs.h"
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

using Preset = ExportSettings::Preset;
using Format = ExportSettings::Format;

// Sets the starting point without leaving an undo step: the preset test below calls this first and
// still counts exactly one step after applyPreset.
void shape(VudovaModel& model, AspectRatio aspect, ExportSettings settings)
{
    seam(model).editScript([&](DemoScript& script) { script.aspectRatio = aspect; });
    model.setExportSettings(settings);
}

} // namespace

TEST(OutputFormat, ChangingTheShapeCarriesAShapedPresetAlong)
{
    struct Case {
        const char* name;
        Preset preset;
        AspectRatio from;
        AspectRatio to;
        // The x preset goes with landscape and reels with portrait, so each turns into the other
        // when the shape flips. Square has no such preset, so x becomes custom there. The master4K
        // and custom presets are not tied to a shape and stay.
        Preset expected;
    };
    const std::vector<Case> cases{
        {"x to square", Preset::x, AspectRatio::landscape, AspectRatio::square, Preset::custom},
        {"x to portrait", Preset::x, AspectRatio::landscape, AspectRatio::portrait, Preset::reels},
        {"reels to landscape", Preset::reels, AspectRatio::portrait, AspectRatio::landscape, Preset::x},
        {"master4K to portrait", Preset::master4K, AspectRatio::landscape, AspectRatio::portrait, Preset::master4K},
        {"custom to portrait", Preset::custom, AspectRatio::square, AspectRatio::portrait, Preset::custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture model;
        // Format, short side and frame rate differ from the values applyPreset would set for x or
        // reels (mp4, 1080, 60), which shows that a shape change replaces the preset name alone.
        const ExportSettings before{c.preset, Format::gif, 480, 24};
        shape(*model, c.from, before);
        model->setAspectRatio(c.to);
        EXPECT_EQ(model->script().aspectRatio, c.to);
        EXPECT_EQ(model->exportSettings(), (ExportSettings{c.expected, Format::gif, 480, 24}));
        EXPECT_EQ(model->history().undoName(), QStringLiteral("Change Format"));
        // One undo must bring back both the aspect ratio and the settings.
        model->performHistory(false);
        EXPECT_EQ(model->script().aspectRatio, c.from);
        EXPECT_EQ(model->exportSettings(), before);
    }
}

TEST(OutputFormat, TheSameShapeOrALockedScriptChangesNothing)
{
    ModelFixture model;
    model->setAspectRatio(model->script().aspectRatio);
    EXPECT_FALSE(model->history().canUndo());

    // A file status locks the script, so both calls are dropped before they change the shape or
    // add an undo step.
    seam(*model).setFileStatus(QStringLiteral("Saving project…"));
    model->setAspectRatio(AspectRatio::portrait);
    model->applyPreset(Preset::reels);
    EXPECT_EQ(model->script().aspectRatio, AspectRatio::landscape);
    EXPECT_FALSE(model->history().canUndo());
}

TEST(OutputFormat, PresetsSetTheirRowInOneStep)
{
    struct Case {
        Preset preset;
        ExportSettings expected;
        // The start is square: x forces landscape and reels forces portrait, while master4K and
        // custom leave the square as it is.
        AspectRatio aspect;
    };
    const ExportSettings start{Preset::custom, Format::gif, 480, 24};
    const std::vector<Case> cases{
        {Preset::x, {Preset::x, Format::mp4, 1080, 60}, AspectRatio::landscape},
        {Preset::master4K, {Preset::master4K, Format::mp4, 2160, 60}, AspectRatio::square},
        {Preset::reels, {Preset::reels, Format::mp4, 1080, 60}, AspectRatio::portrait},
        {Preset::custom, {Preset::custom, Format::gif, 480, 24}, AspectRatio::square},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jsonName(c.preset)));
        ModelFixture model;
        shape(*model, AspectRatio::square, start);
        model->applyPreset(c.preset);
        EXPECT_EQ(model->exportSettings(), c.expected);
        EXPECT_EQ(model->script().aspectRatio, c.aspect);
        // This holds for custom too, where the settings before and after are equal.
        EXPECT_EQ(model->history().undoCount(), 1u);
        EXPECT_EQ(model->history().undoName(), QStringLiteral("Change Export Preset"));
        model->performHistory(false);
        EXPECT_EQ(model->exportSettings(), start);
        EXPECT_EQ(model->script().aspectRatio, AspectRatio::square);
    }
}

TEST(OutputFormat, ApplyingTheCurrentPresetIsStillAStep)
{
    ModelFixture model;
    const ExportSettings before = model->exportSettings();
    // Unlike setting the same aspect ratio, which is ignored, choosing the same preset is
    // recorded.
    model->applyPreset(before.preset);
    EXPECT_EQ(model->history().undoCount(), 1u);
}

TEST(OutputFormat, AHandChangeIsAStepThatMakesThePresetCustom)
{
    ModelFixture model;
    model->applyPreset(Preset::master4K);
    // Taken while the document is locked too, and even when nothing changes.
    seam(*model).setFileStatus(QStringLiteral("Saving project…"));
    model->customizeExport([](ExportSettings& settings) { settings.shortSide = 1080; });
    // The edit touches the short side only, 2160 to 1080. The format and frame rate of master4K
    // stay, and the preset becomes custom because its row no longer matches.
    EXPECT_EQ(model->exportSettings(), (ExportSettings{Preset::custom, Format::mp4, 1080, 60}));
    model->customizeExport([](ExportSettings& settings) { settings.shortSide = 1080; });
    // One step for the preset and two for the hand changes, the second of which altered nothing.
    EXPECT_EQ(model->history().undoCount(), 3u);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Change Export Settings"));
    seam(*model).setFileStatus(std::nullopt);
    // Two undos take back both hand changes and land on the full master4K row, leaving the
    // preset's own step in place.
    model->performHistory(false);
    model->performHistory(false);
    EXPECT_EQ(model->exportSettings(), (ExportSettings{Preset::master4K, Format::mp4, 2160, 60}));
}

TEST(OutputFormat, QuickExportWithoutAFirstCutAsksNothing)
{
    ModelFixture model;
    model->saveFirstCut();
    // An empty list shows that the command gave up before opening any dialog.
    EXPECT_TRUE(model.dialogs->asked.empty());
    EXPECT_EQ(model->exportState(), ExportState::idle());
    EXPECT_FALSE(model->showExport());
}
