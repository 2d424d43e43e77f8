/*
 * Checks which writes to the model's properties send a change notice, and what a write does beyond
 * that. The first test runs a table: each row gets a new model, brings it to a known state and
 * only then starts a ChangeLog, so the preparation is not counted. The remaining tests cover
 * effects tied to a write, such as an observer that runs for an equal value or a closing panel
 * that clears other properties, and states that come in from the engine.
 */
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kestrava;
using namespace kestrava::test;

namespace {

struct WriteCase {
    const char* name;
    EditorProperty property;
    // Brings the property to a known value first; not counted.
    std::function<void(VudovaModel&)> prepare;
    std::function<void(VudovaModel&)> write;
    // Notices of `property` alone; what the write sends for other properties is ignored.
    int notifications;
};

// Each call makes an image of its own: two calls with one colour give equal pixels but not the
// same picture.
QImage picture(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(PropertyRules, WritesNotifyOnlyWhenTheValueChangesByItsKind)
{
    // The same word with one code point for the accented letter and with a plain e and a combining
    // accent. The strings differ code by code but are canonically equal.
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QImage red = picture(qRgb(255, 0, 0));
    const QUuid step = QUuid::createUuid();
    // For rows that start from the model's own initial values.
    const auto none = [](VudovaModel&) {};

    const std::vector<WriteCase> cases{
        {"equal text", EditorProperty::urlText, none, [](VudovaModel& m) { m.setUrlText(m.urlText()); }, 0},
        {"different text", EditorProperty::urlText, none,
            [](VudovaModel& m) { m.setUrlText(QStringLiteral("https://example.com")); }, 1},
        {"canonically equal text", EditorProperty::prompt, [&](VudovaModel& m) { m.setPrompt(composed); },
            [&](VudovaModel& m) { m.setPrompt(decomposed); }, 0},
        {"absent notice to absent", EditorProperty::videoNotice, none,
            [](VudovaModel& m) { seam(m).setVideoNotice(std::nullopt); }, 0},
        {"absent label to empty text", EditorProperty::progressLabel, none,
            [](VudovaModel& m) { seam(m).setProgressLabel(QString()); }, 1},
        {"same number", EditorProperty::timelineZoom, none, [](VudovaModel& m) { m.setTimelineZoom(1.0); }, 0},
        {"NaN refused", EditorProperty::timelineZoom, none,
            [&](VudovaModel& m) {
                // NaN is unequal even to itself, so a plain comparison would take both writes for
                // changes. The setter has to refuse it instead.
                m.setTimelineZoom(nan);
                m.setTimelineZoom(nan);
            },
            0},
        {"never compared", EditorProperty::overview, none,
            [](VudovaModel& m) {
                // Both writes leave the property absent, yet each one notifies.
                seam(m).setOverview(std::nullopt);
                seam(m).setOverview(std::nullopt);
            },
            2},
        {"absent operation to absent", EditorProperty::musicOperation, none,
            [](VudovaModel& m) { seam(m).setMusicOperation(std::nullopt); }, 0},
        {"composing to importing", EditorProperty::musicOperation,
            [](VudovaModel& m) { seam(m).setMusicOperation(MusicOperation::composing); },
            [](VudovaModel& m) { seam(m).setMusicOperation(MusicOperation::importing); }, 1},
        {"same failed message", EditorProperty::runState,
            [](VudovaModel& m) { m.setRunState(RunState::failed(QStringLiteral("No."))); },
            [](VudovaModel& m) { m.setRunState(RunState::failed(QStringLiteral("No."))); }, 0},
        {"other failed message", EditorProperty::runState,
            [](VudovaModel& m) { m.setRunState(RunState::failed(QStringLiteral("No."))); },
            [](VudovaModel& m) { m.setRunState(RunState::failed(QStringLiteral("Not now."))); }, 1},
        {"same picture", EditorProperty::thumbnails,
            [&](VudovaModel& m) {
                seam(m).setThumbnails({{step, red}});
            },
            [&](VudovaModel& m) {
                // A copy of the prepared image, which still counts as the same picture.
                seam(m).setThumbnails({{step, red}});
            },
            0},
        {"equal pixels of another picture", EditorProperty::thumbnails,
            [&](VudovaModel& m) {
                seam(m).setThumbnails({{step, red}});
            },
            [&](VudovaModel& m) {
                // Pictures are compared by identity, not by pixels, so a new one notifies although
                // it looks the same.
                seam(m).setThumbnails({{step, picture(qRgb(255, 0, 0))}});
            },
            1},
        {"in-place change without a difference", EditorProperty::graphite, none,
            [](VudovaModel& m) { m.editGraphite([](bool&) {}); }, 1},
        {"counter increased twice", EditorProperty::requestAddressFocus, none,
            [](VudovaModel& m) {
                // One call raises the focus counter and opens the sheet. The counter has a new
                // value each time and notifies twice; the next row makes the same calls, but there
                // the sheet is already open the second time.
                m.startWebsite();
                m.startWebsite();
            },
            2},
        {"sheet opened twice", EditorProperty::showNewVideo, none,
            [](VudovaModel& m) {
                m.startWebsite();
                m.startWebsite();
            },
            1},
        {"equal script", EditorProperty::script, none, [](VudovaModel& m) { seam(m).setScript(m.script()); }, 0},
    };

    for (const WriteCase& item : cases) {
        SCOPED_TRACE(item.name);
        // A new model for each row, so rows can't affect each other and may stand in any order.
        ModelFixture model;
        item.prepare(*model);
        ChangeLog log(*model);
        item.write(*model);
        EXPECT_EQ(log.count(item.property), item.notifications);
    }
}

TEST(PropertyRules, AnEqualPlayheadWriteStillRunsItsObserver)
{
    ModelFixture model;
    const auto& steps = model->script().steps;
    ASSERT_GE(steps.size(), 2u);
    // Puts the selection at odds with the playhead, which stands in the first step. Only a run of
    // the observer can set it right.
    seam(*model).setSelectedStepID(steps[1].id);
    ChangeLog log(*model);

    // The value is the same, so no notice is sent, but the observer still selects the step under
    // the playhead.
    seam(*model).setPlayhead(model->playhead());

    EXPECT_EQ(log.count(EditorProperty::playhead), 0);
    EXPECT_EQ(model->selectedStepID(), steps[0].id);
}

TEST(PropertyRules, ClosingAPanelClearsWhatDependsOnIt)
{
    ModelFixture model;
    const QUuid region = model->regions().front().id;
    model->setFramingRegionID(region);
    // Opening the inspector keeps the region; only closing it clears it.
    model->setInspectorOpen(true);
    EXPECT_EQ(model->framingRegionID(), region);
    model->setInspectorOpen(false);
    EXPECT_EQ(model->framingRegionID(), std::nullopt);

    model->setShowMotion(true);
    seam(*model).setMotionCollection(FilmGoal::founder);
    // Writing true again must not touch the collection, which goes only when the panel closes.
    model->setShowMotion(true);
    EXPECT_EQ(model->motionCollection(), FilmGoal::founder);
    model->setShowMotion(false);
    EXPECT_EQ(model->motionCollection(), std::nullopt);
}

TEST(PropertyRules, TheEngineLoadStateNotifiesOnlyWhenItChanges)
{
    ModelFixture model;
    ChangeLog log(*model);
    // Called directly, in place of a report from the engine. The second report has the same kind
    // and message, so it is equal and sends nothing.
    model.engine->handler(PageLoadState::failed(QStringLiteral("The page did not load.")));
    model.engine->handler(PageLoadState::failed(QStringLiteral("The page did not load.")));
    EXPECT_EQ(log.count(EditorProperty::loadState), 1);
    EXPECT_EQ(model->loadState(), PageLoadState::failed(QStringLiteral("The page did not load.")));
}
