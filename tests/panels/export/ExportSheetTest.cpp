#include "panels/export/ExportSheet.h"

#include "editor/RecordedProject.h"
#include "panels/export/ExportFooter.h"
#include "panels/export/ExportPopover.h"
#include "panels/export/ExportPreview.h"
#include "panels/export/ExportSettingsRows.h"
#include "panels/export/SavedMovie.h"
#include "panels/export/SavedPlayer.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "shell/VudovaBar.h"
#include "shell/VudovaView.h"
#include "shell/kit/FramingPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/SheetBinding.h"
#include "shell/kit/TabularLabel.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

using Kind = ExportState::Kind;
using Preset = ExportSettings::Preset;
using FileFormat = ExportSettings::Format;

// The editor window on the recorded project, with the export sheet bound to the model and a desktop that notes
// what it is asked.
class ExportSheetTest : public ::testing::Test {
protected:
    ExportSheetTest()
        : view(*project, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        binding = ExportSheet::install(view, desktop, false);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    VudovaModel& model() { return *project; }
    ExportSheet* sheet() const { return static_cast<ExportSheet*>(binding->sheet()); }
    ExportPopover& popover() const { return sheet()->popover(); }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Opens the sheet with the top bar's Export button.
    void openFromTheBar()
    {
        KitButton* open = nullptr;
        for (KitButton* button : view.bar().findChildren<KitButton*>())
            if (button->accessibleName() == QLatin1String("Export"))
                open = button;
        ASSERT_TRUE(open);
        ASSERT_TRUE(open->isEnabled());
        open->click();
        ASSERT_TRUE(eventually([&] { return sheet() && sheet()->isVisible(); }));
        settle();
    }

    // The shown control of the sheet with that accessible name.
    template <typename Widget = QAbstractButton> Widget* control(const QString& name) const
    {
        for (Widget* widget : sheet()->findChildren<Widget*>())
            if (widget->accessibleName() == name && widget->isVisibleTo(sheet()))
                return widget;
        return nullptr;
    }

    bool shows(const QString& text) const
    {
        for (QLabel* label : sheet()->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(sheet()))
                return true;
        return false;
    }

    void click(const QString& name)
    {
        QAbstractButton* button = control(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
        settle();
    }

    // Answers the save dialog with `name` in the output folder, starts the export with `button` and waits for it.
    QString exportWith(const QString& button, const QString& name)
    {
        project.dialogs->answers.push_back(out.file(name));
        click(button);
        EXPECT_EQ(model().exportState().kind, Kind::exporting);
        EXPECT_TRUE(eventually([&] { return model().exportState().kind != Kind::exporting; }, 300000));
        settle();
        EXPECT_EQ(model().exportState().kind, Kind::done) << model().exportState().message.toStdString();
        return model().exportState().url.toLocalFile();
    }

    TempDir dir;
    TempDir out;
    RecordedProject project;
    RecordingDesktop desktop;
    VudovaView view;
    SheetBinding* binding = nullptr;
};

} // namespace

TEST_F(ExportSheetTest, TheTopBarOpensItAndTheChosenSettingsAreWritten)
{
    openFromTheBar();
    EXPECT_TRUE(shows(QStringLiteral("Export video")));
    EXPECT_TRUE(shows(QString::fromUtf8("1920 × 1080 · 00:08.0")));
    EXPECT_TRUE(shows(QString::fromUtf8("≈ 7.46 MB")) || shows(QString::fromUtf8("≈ 7,46 MB")));
    EXPECT_TRUE(shows(QStringLiteral("2 lines")));
    // The size row is in the interface face, its digits in cells of one width.
    for (const QLabel* label : {&popover().sizeText(), &popover().estimate()}) {
        EXPECT_NE(qobject_cast<const TabularLabel*>(label), nullptr);
        EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Inter"));
    }

    click(QStringLiteral("720p"));
    click(QStringLiteral("30 fps"));
    EXPECT_EQ(model().exportSettings(), (ExportSettings{Preset::custom, FileFormat::mp4, 720, 30}));
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Export Settings"));
    EXPECT_TRUE(shows(QString::fromUtf8("1280 × 720 · 00:08.0")));

    const QString path = exportWith(QStringLiteral("Export MP4"), QStringLiteral("Demo"));
    ASSERT_EQ(project.dialogs->asked.size(), 1u);
    EXPECT_EQ(project.dialogs->asked[0].suggestedName, QStringLiteral("shop.example.mp4"));
    EXPECT_EQ(project.dialogs->asked[0].filters, QStringList{QStringLiteral("MPEG-4 movie (*.mp4)")});
    EXPECT_EQ(path, out.file(QStringLiteral("Demo.mp4")));
    const MediaInfo info = probeMedia(path);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(1280, 720));
    EXPECT_NEAR(info.video->frameRate, 30, 0.5);
    EXPECT_NEAR(info.duration, 8, 0.2);
    EXPECT_TRUE(info.audio);
    FrameReader reader(MediaFile{path});
    const std::optional<QImage> frame = reader.frame(4);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(1280, 720));

    EXPECT_TRUE(shows(QStringLiteral("Your video is ready")));
    EXPECT_TRUE(shows(QStringLiteral("Demo.mp4")));
    EXPECT_TRUE(control(QStringLiteral("Copy file")));
    EXPECT_TRUE(eventually([&] { return sheet()->findChild<SavedMovie*>()->hasPicture(); }));
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(ExportSheetTest, AnEmptyProjectLastsNothingAndHasNoEstimate)
{
    while (!model().script().steps.empty())
        model().deleteStep(model().script().steps.front().id);
    model().setShowExport(true);
    ASSERT_TRUE(eventually([&] { return sheet() && sheet()->isVisible(); }));
    settle();
    EXPECT_EQ(popover().sizeText().text(), QString::fromUtf8("1920 × 1080 · 00:00.0"));
    EXPECT_TRUE(popover().estimate().text().isEmpty());
}

TEST_F(ExportSheetTest, PresetsAndTheGifFormatShowTheirRows)
{
    openFromTheBar();
    auto* preset = control<KitButton>(QStringLiteral("Preset"));
    ASSERT_TRUE(preset && preset->menu());
    for (QAction* action : preset->menu()->actions())
        if (action->text() == QLatin1String("Reels / Shorts"))
            action->trigger();
    settle();
    EXPECT_EQ(model().exportSettings(), (ExportSettings{Preset::reels, FileFormat::mp4, 1080, 60}));
    EXPECT_EQ(model().script().aspectRatio, AspectRatio::portrait);
    EXPECT_EQ(preset->text(), QStringLiteral("Reels / Shorts"));

    click(QStringLiteral("GIF"));
    EXPECT_EQ(model().exportSettings().format, FileFormat::gif);
    EXPECT_EQ(model().exportSettings().preset, Preset::custom);
    EXPECT_TRUE(shows(QStringLiteral("540p")));
    EXPECT_TRUE(shows(QStringLiteral("20 fps")));
    EXPECT_FALSE(control(QStringLiteral("1080p")));
    EXPECT_TRUE(shows(QStringLiteral("Silent GIF")));
    EXPECT_TRUE(shows(QStringLiteral("Animated GIFs are silent and limited to 540p at 20 fps.")));
    EXPECT_TRUE(shows(QString::fromUtf8("540 × 960 · 00:08.0")));
    EXPECT_TRUE(control(QStringLiteral("Export GIF")));

    // The watermark switch is one undoable style change.
    click(QStringLiteral("Add Kestrava watermark"));
    EXPECT_TRUE(model().settings().watermark);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Style"));
}

TEST_F(ExportSheetTest, TheFramingMenuShowsForARecordingOfAnotherShape)
{
    openFromTheBar();
    auto* framing = sheet()->findChild<FramingPicker*>();
    ASSERT_TRUE(framing);
    ASSERT_FALSE(model().recordingAspectMismatch());
    EXPECT_FALSE(framing->isVisibleTo(sheet()));

    model().setAspectRatio(AspectRatio::portrait);
    settle();
    ASSERT_TRUE(model().recordingAspectMismatch());
    EXPECT_TRUE(framing->isVisibleTo(sheet()));
    const FrameSizing other = model().settings().sizing == FrameSizing::fit ? FrameSizing::follow : FrameSizing::fit;
    framing->action(other).trigger();
    settle();
    EXPECT_EQ(model().settings().sizing, other);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Style"));
    EXPECT_EQ(
        framing->text(), other == FrameSizing::fit ? QStringLiteral("Fit to frame") : QStringLiteral("Follow focus"));

    model().setAspectRatio(AspectRatio::landscape);
    settle();
    EXPECT_FALSE(framing->isVisibleTo(sheet()));
}

TEST_F(ExportSheetTest, NothingClosesTheSheetWhileAnExportRuns)
{
    openFromTheBar();
    model().setExportState(ExportState::exporting(0.426));
    settle();
    EXPECT_TRUE(shows(QStringLiteral("43%")) || shows(QString::fromUtf8("43\u00A0%")));
    EXPECT_FALSE(control(QStringLiteral("Close export"))->isEnabled());
    EXPECT_FALSE(popover().settingsRows().isEnabled());
    EXPECT_TRUE(control(QStringLiteral("Cancel export")));
    QTest::keyClick(sheet(), Qt::Key_Escape);
    sheet()->reject();
    sheet()->close();
    settle();
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_TRUE(model().showExport());
    EXPECT_TRUE(shows(QStringLiteral("Export video")));

    model().setExportState(ExportState::idle());
    settle();
    QTest::keyClick(sheet(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return !sheet() && !model().showExport(); }));
}

TEST_F(ExportSheetTest, SharingGoesThroughTheDesktopAndReportsItsFailures)
{
    const QString file = out.write(QStringLiteral("Saved.mp4"), "not much of a movie");
    model().saved(QUrl::fromLocalFile(file), model().script(), false, FileFormat::mp4);
    model().setShowExport(true);
    ASSERT_TRUE(eventually([&] { return sheet() && sheet()->isVisible(); }));
    settle();
    EXPECT_TRUE(shows(QStringLiteral("Your video is ready")));

    click(QStringLiteral("Copy file"));
    EXPECT_EQ(desktop.copied, QStringList{file});
    EXPECT_TRUE(popover().copied());
    EXPECT_TRUE(control(QStringLiteral("Copied")));

    desktop.answer = false;
    click(QStringLiteral("Copied"));
    EXPECT_FALSE(popover().copied());
    EXPECT_TRUE(shows(QString::fromUtf8("Couldn’t copy the file. Try Show in Files.")));
    click(QStringLiteral("Share on X"));
    EXPECT_EQ(desktop.revealed, QStringList{file});
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://x.com/intent/tweet")));
    EXPECT_TRUE(shows(QString::fromUtf8("Couldn’t open X. Attach the saved file in your browser.")));

    desktop.answer = true;
    QFile::remove(file);
    click(QStringLiteral("Share on X"));
    click(QStringLiteral("Copy file"));
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.copied.size(), 2u);
    EXPECT_TRUE(shows(QStringLiteral("File moved. Export another copy.")));

    click(QStringLiteral("Export again"));
    EXPECT_EQ(model().exportState(), ExportState::idle());
    EXPECT_FALSE(popover().shareError());
    EXPECT_TRUE(shows(QStringLiteral("Export video")));
}

TEST_F(ExportSheetTest, SaveAndShareOnXPostsOnceTheFileIsSaved)
{
    model().customizeExport([](ExportSettings& settings) {
        settings.shortSide = 720;
        settings.fps = 30;
    });
    openFromTheBar();
    const QString shared = exportWith(QStringLiteral("Save & share on X"), QStringLiteral("Shared.mp4"));
    EXPECT_EQ(desktop.revealed, QStringList{shared});
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_FALSE(popover().openXOnSave());

    click(QStringLiteral("Export again"));
    exportWith(QStringLiteral("Export MP4"), QStringLiteral("Plain.mp4"));
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.revealed.size(), 1u);
}

TEST_F(ExportSheetTest, WithoutARecordingItOffersToRecordTheScenes)
{
    seam(model()).setRecording(std::nullopt);
    openFromTheBar();
    EXPECT_TRUE(shows(QStringLiteral("Record the scenes to export your video.")));
    EXPECT_TRUE(control(QStringLiteral("Record scenes")));
    EXPECT_FALSE(control(QStringLiteral("Export MP4")));
    EXPECT_FALSE(control(QStringLiteral("Save & share on X")));
    EXPECT_TRUE(control(QStringLiteral("Cancel")));
    click(QStringLiteral("Cancel"));
    EXPECT_TRUE(eventually([&] { return !sheet() && !model().showExport(); }));
}

TEST(ExportPreviewCanvas, TheLargestFrameOfTheShapeCentredInTheArea)
{
    const QSizeF area(336, 224);
    EXPECT_EQ(ExportPreview::canvas(area, AspectRatio::landscape), QRectF(0, 17.5, 336, 189));
    EXPECT_EQ(ExportPreview::canvas(area, AspectRatio::portrait), QRectF(105, 0, 126, 224));
    EXPECT_EQ(ExportPreview::canvas(area, AspectRatio::square), QRectF(56, 0, 224, 224));
}

TEST_F(ExportSheetTest, ReturnPressesTheMainButtonAndThenDone)
{
    openFromTheBar();
    QTest::keyClick(sheet(), Qt::Key_Return);
    settle();
    // The save dialog was asked (and cancelled, its queue being empty): nothing started.
    ASSERT_EQ(project.dialogs->asked.size(), 1u);
    EXPECT_EQ(model().exportState(), ExportState::idle());

    const QString file = out.write(QStringLiteral("Saved.mp4"), "x");
    model().saved(QUrl::fromLocalFile(file), model().script(), false, FileFormat::mp4);
    settle();
    QTest::keyClick(sheet(), Qt::Key_Return);
    EXPECT_TRUE(eventually([&] { return !sheet() && !model().showExport(); }));
    // Closing leaves the finished export as it was; the next opening shows the settings again.
    EXPECT_EQ(model().exportState().kind, Kind::done);
    openFromTheBar();
    EXPECT_TRUE(shows(QStringLiteral("Export video")));
}

TEST_F(ExportSheetTest, TheSavedMoviePlaysWhenAskedAndStopsWithTheSheet)
{
    openFromTheBar();
    exportWith(QStringLiteral("Export MP4"), QStringLiteral("Played"));
    auto* saved = sheet()->findChild<SavedMovie*>();
    ASSERT_TRUE(saved && saved->player());
    SavedPlayer& player = *saved->player();
    EXPECT_TRUE(player.picturePending()) << "a picture of the sheet waits for the movie to open";
    ASSERT_TRUE(eventually([&] { return player.ready() && saved->hasPicture(); })) << "the first picture shows";
    EXPECT_TRUE(eventually([&] { return !player.picturePending(); }));
    EXPECT_FALSE(player.playing()) << "it waits for the user";
    EXPECT_TRUE(player.controlsShown());
    EXPECT_NEAR(player.duration(), 8, 0.2);
    EXPECT_TRUE(shows(QStringLiteral("00:08")));

    // The clock moves the silent output, and with it the movie once the player has started, a little between
    // two of its pictures.
    const auto playFor = [&](double seconds) {
        for (int i = 0; i < 400 && player.playing() && player.time() < seconds; ++i) {
            project.clock.advance(0.1);
            QTest::qWait(20);
        }
        return player.time() >= seconds || !player.playing();
    };
    click(QStringLiteral("Play"));
    ASSERT_TRUE(playFor(2.4));
    EXPECT_FALSE(player.controlsShown()) << "without the pointer over it the picture plays alone";
    player.toggle();
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(player.controlsShown());
    const double paused = player.time();
    EXPECT_GE(paused, 2.4);
    EXPECT_TRUE(shows(QStringLiteral("00:02")));
    project.clock.advance(2);
    settle();
    EXPECT_DOUBLE_EQ(player.time(), paused) << "a paused movie keeps its place";

    // Played to its end, it stops there and starts again from the beginning.
    click(QStringLiteral("Play"));
    ASSERT_TRUE(player.playing());
    ASSERT_TRUE(playFor(100));
    EXPECT_FALSE(player.playing()) << "the movie never ended";
    EXPECT_NEAR(player.time(), player.duration(), 0.01);
    click(QStringLiteral("Play"));
    EXPECT_TRUE(player.playing());
    EXPECT_LT(player.time(), 1);

    // Closing the sheet while it plays takes the player, and its sound, with it.
    const QPointer<SavedPlayer> gone = &player;
    model().setShowExport(false);
    EXPECT_TRUE(eventually([&] { return gone.isNull(); }));
}
