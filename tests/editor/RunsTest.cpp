#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "capture/EngineError.h"
#include "model/Scratch.h"
#include "support/EndedProcess.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A short movie of its own for every take, so that each take's player can be made.
QUrl newMovie()
{
    static const TempDir folder;
    static const QString source = [] {
        const QString path = folder.file(QStringLiteral("source.mp4"));
        writeIndexedMovie(path, 15);
        return path;
    }();
    const QString copy = folder.file(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp4"));
    QFile::copy(source, copy);
    return QUrl::fromLocalFile(copy);
}

// Holds the shared worker pool at one thread, kept busy by the test until it lets the queued work pass, so that
// the model's work on workers runs in the order the test sets.
class HeldWorkers {
public:
    HeldWorkers()
        : threads_(pool().maxThreadCount())
    {
        pool().waitForDone();
        pool().setMaxThreadCount(1);
        gate_ = block();
    }
    // The queued work then runs on all the pool's threads at once.
    ~HeldWorkers()
    {
        pool().setMaxThreadCount(threads_);
        open(*gate_);
    }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    // Runs the work queued now, holds the pool again behind it and delivers the results to their coroutines, which
    // may queue their next work.
    void passQueued()
    {
        const std::shared_ptr<Gate> next = block();
        open(*gate_);
        gate_ = next;
        std::unique_lock lock(next->mutex);
        next->changed.wait(lock, [&] { return next->started; });
        lock.unlock();
        QCoreApplication::processEvents();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool open = false;
    };

    static QThreadPool& pool() { return *QThreadPool::globalInstance(); }
    static std::shared_ptr<Gate> block()
    {
        auto gate = std::make_shared<Gate>();
        pool().start([gate] {
            std::unique_lock lock(gate->mutex);
            gate->started = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
        });
        return gate;
    }
    static void open(Gate& gate)
    {
        const std::lock_guard lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
    }

    int threads_;
    std::shared_ptr<Gate> gate_;
};

// The files under `folder` this process has open.
QStringList openFilesUnder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System))
        if (const QString target = QFile::symLinkTarget(descriptors.filePath(name)); target.startsWith(canonical))
            open.push_back(target);
    return open;
}

// The run state after every notice that names it, in order.
std::shared_ptr<std::vector<RunState>> runStates(VudovaModel& model)
{
    auto states = std::make_shared<std::vector<RunState>>();
    QObject::connect(&model, &VudovaModel::notified, [&model, states](const EditorChanges& changes) {
        if (changes.contains(EditorProperty::runState))
            states->push_back(model.runState());
    });
    return states;
}

// A take of the script's length that waits `seconds` of virtual time first.
RecordingEngine::Recorder takeAfter(VirtualClock& clock, double seconds, std::function<QUrl()> movie = newMovie)
{
    return [&clock, seconds, movie](const DemoScript& script, RecordingClock& recording,
               const StepStatusHandler& onStatus, std::stop_token token) -> QCoro::Task<RecordingRun::Take> {
        recording.resume();
        for (const DemoStep& step : script.steps)
            onStatus(step.id, StepStatus::running());
        co_await clock.sleep(seconds, token);
        recording.pause();
        for (const DemoStep& step : script.steps)
            onStatus(step.id, StepStatus::done());
        RecordingRun::Take take;
        take.recording.rawURL = movie();
        take.recording.duration = script.totalDuration();
        co_return take;
    };
}

void advance(VirtualClock& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 0.016) {
        clock.advance(0.016);
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(RecordingRunRefusals, ALockedEmptyOrEditedProjectStartsNoRun)
{
    const std::vector<std::pair<const char*, std::function<void(VudovaModel&)>>> cases = {
        {"empty script", [](VudovaModel& m) { seam(m).editScript([](DemoScript& s) { s.steps.clear(); }); }},
        {"locked", [](VudovaModel& m) { seam(m).setProgressLabel(QStringLiteral("Working…")); }},
        {"address edited", [](VudovaModel& m) { m.setUrlText(QStringLiteral("https://example.com")); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        ModelFixture f;
        arrange(*f);
        seam(*f).setStepStatus({});
        f->beginRecording(false);
        EXPECT_TRUE(f->stepStatus().empty());
        EXPECT_EQ(f->runState(), RunState::idle());
    }
}

TEST(RecordingRunOrder, ASecondTakeIsOneUndoStepAndACancelRestoresTheFirst)
{
    ModelFixture f;
    f.engine->onRecord = takeAfter(f.clock, 1);
    f->beginRecording(false);
    EXPECT_EQ(f->runState(), RunState::running());
    advance(f.clock, 0.5);
    // The playhead follows the recording clock while the take runs.
    EXPECT_NEAR(f->playhead(), 0.5, 0.05);
    advance(f.clock, 0.6);
    ASSERT_TRUE(f->recording());
    EXPECT_EQ(f->mode(), EditorMode::review);
    EXPECT_FALSE(f->history().canUndo());
    const QUrl first = f->recording()->rawURL;

    f->beginRecording(false);
    advance(f.clock, 1.1);
    ASSERT_TRUE(f->recording());
    EXPECT_NE(f->recording()->rawURL, first);
    EXPECT_EQ(f->history().undoName(), QStringLiteral("Record Again"));
    f->performHistory(false);
    ASSERT_TRUE(f->recording());
    EXPECT_EQ(f->recording()->rawURL, first);

    const StepStatuses statuses = f->stepStatus();
    f->beginRecording(false);
    advance(f.clock, 0.3);
    f->stopAgent();
    advance(f.clock, 0.1);
    EXPECT_EQ(f->runState(), RunState::idle()) << f->runState().message.toStdString();
    ASSERT_TRUE(f->recording());
    EXPECT_EQ(f->recording()->rawURL, first);
    EXPECT_EQ(f->stepStatus(), statuses);
    EXPECT_EQ(f->mode(), EditorMode::review);
    // The restored take's player comes back and leaves the run as it was.
    ASSERT_TRUE(eventually([&] { return f->player() != nullptr; }));
    EXPECT_EQ(f->runState(), RunState::idle()) << f->runState().message.toStdString();
}

TEST(RecordingRunOrder, APlayerSetUpFailsTheRunOnlyWhileItsTakeIsCurrent)
{
    const QString unreadable = QStringLiteral("The media file could not be read.");
    const auto missingMovie = [] { return QUrl::fromLocalFile(QStringLiteral("/nowhere/take.mp4")); };
    for (const bool recordAgain : {false, true}) {
        SCOPED_TRACE(recordAgain ? "recorded again" : "current");
        ModelFixture f;
        const std::shared_ptr<std::vector<RunState>> states = runStates(*f);
        f.engine->onRecord = takeAfter(f.clock, 1, missingMovie);
        std::optional<HeldWorkers> workers(std::in_place);
        f->beginRecording(false);
        advance(f.clock, 1.1);
        ASSERT_TRUE(f->recording());
        // The take's set-up has found its movie and waits to open it.
        workers->passQueued();
        if (!recordAgain) {
            workers.reset();
            ASSERT_TRUE(eventually([&] { return f->runState().kind == RunState::Kind::failed; }));
            EXPECT_EQ(f->runState(), RunState::failed(unreadable));
            continue;
        }
        // The set-up fails once the next run has begun: its failure is no longer the run's.
        f.engine->onRecord = takeAfter(f.clock, 1);
        f->beginRecording(false);
        EXPECT_EQ(f->runState(), RunState::running());
        workers.reset();
        advance(f.clock, 1.1);
        ASSERT_TRUE(f->recording());
        EXPECT_NE(f->recording()->rawURL, missingMovie());
        // The model goes only once the set-up has ended, so every state it set is in the log by then.
        f.model.reset();
        for (const RunState& state : *states)
            EXPECT_NE(state.kind, RunState::Kind::failed) << state.message.toStdString();
    }
}

TEST(RecordingRunOrder, ASetUpForATakeThatIsNotTheRecordingFailsNothing)
{
    ModelFixture f;
    Recording take;
    take.rawURL = QUrl::fromLocalFile(QStringLiteral("/nowhere/take.mp4"));
    take.duration = f->script().totalDuration();
    ASSERT_FALSE(f->recording());
    f->setUpPlayback(take, true);
    // Long enough for the set-up to have failed on its missing movie.
    eventually([] { return false; }, 500);
    EXPECT_EQ(f->runState(), RunState::idle()) << f->runState().message.toStdString();
    EXPECT_FALSE(f->player());
}

TEST(RecordingRunOrder, TheModelGoesOnlyAfterEverySetUpOfItsPlayerHasEnded)
{
    const TempDir folder;
    const QString source = folder.file(QStringLiteral("source.mp4"));
    writeIndexedMovie(source, 15);
    const auto setUp = [&](VudovaModel& model, const QString& name) {
        const QString path = folder.file(name);
        QFile::copy(source, path);
        Recording take;
        take.rawURL = QUrl::fromLocalFile(path);
        take.duration = model.script().totalDuration();
        seam(model).setRecording(take);
        model.setUpPlayback(take, true);
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        ModelFixture f;
        f->setMode(EditorMode::review);
        std::optional<HeldWorkers> workers(std::in_place);
        setUp(*f, QStringLiteral("%1-replaced.mp4").arg(round));
        // That set-up waits to open its movie when the next one replaces it.
        workers->passQueued();
        setUp(*f, QStringLiteral("%1-current.mp4").arg(round));
        workers.reset();
        f.model.reset();
        const QStringList open = openFilesUnder(folder.path());
        EXPECT_TRUE(open.isEmpty()) << open.join(u' ').toStdString();
    }
}

TEST(RecordingRunOrder, TheCameraAimsWhereTheEngineLooksThenWhereTheTakeFound)
{
    ModelFixture f;
    ASSERT_GE(f->regions().size(), 2u);
    const QUuid live = f->regions()[0].stepID;
    const QUuid found = f->regions()[1].stepID;
    const auto focusOf = [&](const QUuid& step) {
        const auto region = std::find_if(f->regions().begin(), f->regions().end(),
            [&](const ZoomRegion& r) { return r.stepID == step; });
        return region == f->regions().end() ? QPointF(-1, -1) : region->focus;
    };
    f.engine->points = {{live, QPointF(0.3, 0.4)}};
    f.engine->onRecord = [&f, found](const DemoScript& script, RecordingClock& clock, const StepStatusHandler& onStatus,
                             std::stop_token token) -> QCoro::Task<RecordingRun::Take> {
        RecordingRun::Take take = co_await takeAfter(f.clock, 1)(script, clock, onStatus, token);
        take.focus = {{found, QPointF(0.7, 0.2)}};
        co_return take;
    };
    f->beginRecording(false);
    advance(f.clock, 0.1);
    EXPECT_EQ(focusOf(live), QPointF(0.3, 0.4));
    EXPECT_EQ(focusOf(found), QPointF(0.5, 0.5));
    advance(f.clock, 1.0);
    ASSERT_TRUE(f->recording());
    EXPECT_EQ(focusOf(found), QPointF(0.7, 0.2));
}

TEST(RecordingRunOrder, AnEngineFailureShowsItsSentenceAndACancelNone)
{
    const std::vector<std::pair<std::exception_ptr, RunState>> cases = {
        {std::make_exception_ptr(std::runtime_error("The page could not be loaded.")),
            RunState::failed(QStringLiteral("The page could not be loaded."))},
        {std::make_exception_ptr(Cancelled()), RunState::idle()},
    };
    for (const auto& [error, outcome] : cases) {
        ModelFixture f;
        f.engine->onRecord = [error](const DemoScript&, RecordingClock&, const StepStatusHandler&,
                                 std::stop_token) -> QCoro::Task<RecordingRun::Take> {
            std::rethrow_exception(error);
            co_return {};
        };
        f->beginRecording(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->runState(), outcome);
        EXPECT_TRUE(f->stepStatus().empty());
        EXPECT_EQ(f->playhead(), 0);
    }
}

TEST(StartUp, TakesOneRoad)
{
    struct Case {
        const char* name;
        std::function<void(ModelFixture&)> arrange;
        std::vector<QUrl> loads;
        // The sample's ready-made take, voice and zoom in review, counted as unchanged.
        bool sampleInstalled;
    };
    const QUrl sample = AppInfo::sampleURL();
    const QUrl other(QStringLiteral("https://example.com/"));
    DemoScript otherScript;
    otherScript.url = other;
    otherScript.steps = {stepOf(StepAction::Navigate{}, 2)};
    const std::vector<Case> cases = {
        {"sample", [](ModelFixture&) {}, {sample}, true},
        {"document opened",
            [](ModelFixture& f) { seam(*f).setFileURL(QUrl::fromLocalFile(QStringLiteral("/a.kestrava"))); }, {},
            false},
        {"document opening", [](ModelFixture& f) { seam(*f).setFileStatus(QStringLiteral("Opening…")); }, {}, false},
        {"preview loading",
            [&](ModelFixture& f) {
                f.engine->onLoad = [&f](std::stop_token token) { return f.clock.sleep(60, token); };
                f->previewFirstProject(otherScript);
            },
            {other}, false},
        {"preview failed",
            [&](ModelFixture& f) {
                f.engine->onLoad = [&f](std::stop_token) -> QCoro::Task<void> {
                    seam(*f).setLoadState(PageLoadState::failed(QStringLiteral("No page.")));
                    throw EngineError::loadFailed(QStringLiteral("No page."));
                    co_return;
                };
                f->previewFirstProject(otherScript);
                f.engine->onLoad = {};
            },
            {other, other}, false},
        {"a project installed without a preview", [&](ModelFixture& f) { f->prepareFirstProject(otherScript, {}); },
            {other}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        c.arrange(f);
        f->start();
        f->start();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->didStartEditing());
        EXPECT_EQ(f.engine->loads, c.loads);
        EXPECT_EQ(f.account->refreshes, 1);
        EXPECT_EQ(bool(f->recording()), c.sampleInstalled);
        EXPECT_EQ(f->mode(), c.sampleInstalled ? EditorMode::review : EditorMode::live);
        if (c.sampleInstalled) {
            EXPECT_FALSE(f->hasChanges());
            EXPECT_FALSE(f->voice().empty());
            for (const DemoStep& step : f->script().steps)
                EXPECT_EQ(f->stepStatus().at(step.id), StepStatus::done());
        }
        EXPECT_EQ(f->scriptLocked(), bool(f->fileStatus()));
    }
}

TEST(StartUp, RemovesTheScratchFoldersOfEndedRuns)
{
    const QString base = QFileInfo(Scratch::directory()).absolutePath();
    const QString stale = base + QStringLiteral("/morvane-") + QString::number(endedProcess());
    ASSERT_TRUE(QDir().mkpath(stale));
    ModelFixture f;
    f->start();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(Scratch::directory()));
}

TEST(StartUp, AVideoAskedForAtLaunchTakesTheFirstRoad)
{
    // The creation runs as far as the browserless engine lets it: reading the page.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("127.0.0.1:9"), QStringLiteral("No browser runs to read the page.")},
        {AppInfo::sampleURL().toString(), QStringLiteral("Enter an HTTP or HTTPS address, or a localhost URL.")},
    };
    for (const auto& [address, failure] : cases) {
        SCOPED_TRACE(address.toStdString());
        ModelFixture f;
        f->setUrlText(address);
        f->setStartAutomatically(true);
        f->setLaunchMusic(MusicBrief{});
        FilmChoice film;
        film.goal = FilmGoal::walkthrough;
        f->setLaunchFilm(film);
        f->start();

        EXPECT_EQ(f->planState(), PlanState::failed(failure)) << f->planState().message.toStdString();
        EXPECT_FALSE(f->startAutomatically());
        EXPECT_FALSE(f->launchMusic());
        EXPECT_EQ(f->launchFilm().goal, FilmGoal::walkthrough);
        // The sample's ready-made take does not come in on this road.
        EXPECT_FALSE(f->recording());
        EXPECT_EQ(f.account->refreshes, 1);
    }
}

TEST(StartUp, APortraitOrSquareProjectTakesItsExportPreset)
{
    const std::vector<std::pair<AspectRatio, ExportSettings::Preset>> cases = {
        {AspectRatio::landscape, ExportSettings::Preset::x},
        {AspectRatio::portrait, ExportSettings::Preset::reels},
        {AspectRatio::square, ExportSettings::Preset::custom},
    };
    for (const auto& [aspect, preset] : cases) {
        ModelFixture f;
        DemoScript script;
        script.url = QUrl(QStringLiteral("https://example.com/"));
        script.aspectRatio = aspect;
        f->prepareFirstProject(script, QStringLiteral("Show the pricing"));
        EXPECT_EQ(f->exportSettings().preset, preset);
        EXPECT_EQ(f->urlText(), QStringLiteral("https://example.com/"));
        EXPECT_FALSE(f->selectedStepID());
    }
    ModelFixture f;
    f->closeProjectPreview();
    EXPECT_EQ(f.engine->blanks, 1);
}

TEST(LoadPage, ResolvesTheAddressField)
{
    struct Case {
        QString typed;
        std::optional<QString> loaded;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("  example.com/pricing \n"), QStringLiteral("https://example.com/pricing")},
        {QStringLiteral("localhost:8080"), QStringLiteral("http://localhost:8080")},
        {QStringLiteral("vudova://sample"), std::nullopt},
        {QStringLiteral("exa mple.com"), std::nullopt},
        {QStringLiteral("ftp://example.com"), std::nullopt},
        {QStringLiteral("https://user:secret@example.com"), std::nullopt},
        {QStringLiteral("https://example.com:70000"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ModelFixture f;
        f->setUrlText(c.typed);
        f->loadPage();
        QCoreApplication::processEvents();
        if (c.loaded) {
            EXPECT_EQ(f->urlText(), *c.loaded);
            ASSERT_EQ(f->script().steps.size(), 1u);
            EXPECT_EQ(f->history().undoName(), QStringLiteral("Load Website"));
            ASSERT_EQ(f.engine->loads.size(), 1u);
            EXPECT_EQ(f.engine->loads.front().toString(), *c.loaded);
            f->performHistory(false);
            EXPECT_EQ(f->script().url, AppInfo::sampleURL());
        } else if (c.typed == u"vudova://sample") {
            // The project's own page only reloads.
            EXPECT_FALSE(f->history().canUndo());
            EXPECT_EQ(f.engine->loads, std::vector<QUrl>{AppInfo::sampleURL()});
        } else {
            EXPECT_EQ(f->loadState(),
                PageLoadState::failed(QStringLiteral("“%1” is not a valid URL.").arg(c.typed.trimmed())));
            EXPECT_FALSE(f->history().canUndo());
        }
    }
}
