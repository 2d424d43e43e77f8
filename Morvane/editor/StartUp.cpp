#include "editor/VudovaModel.h"

#include "model/SampleProject.h"
#include "model/StarterMedia.h"

namespace kestrava {

void VudovaModel::start()
{
    const Batch batch(*this);
    if (launch_.didStartEditing)
        return;
    setDidStartEditing(true);
    Scratch::removeStale();
    setHasVoiceKey(speech_.key && speech_.key().has_value());
    refreshKeys();
    // A failed preview is forgotten, a running one left to go on; both stay tracked for shutdown.
    if (page_.loadState.kind == PageLoadState::Kind::failed)
        page_.pageLoad.takeOver(launch_.previewTask);
    if (file_.fileURL || file_.fileStatus) {
        license().refresh();
        return;
    }
    if (launch_.startAutomatically) {
        setStartAutomatically(false);
        makeVideo(document_.script.aspectRatio, std::nullopt, std::nullopt, launch_.launchMusic, launch_.launchFilm);
        setLaunchMusic(std::nullopt);
    } else if (launch_.previewTask.isEmpty()) {
        if (auto media = StarterMedia::load(document_.script); media && !document_.recording) {
            setRecording(media->recording);
            setRegions(media->regions);
            setVoice(media->voice);
            for (const DemoStep& step : document_.script.steps)
                editStepStatus([&](StepStatuses& statuses) { statuses[step.id] = StepStatus::done(); });
            if (playback_.mode != Mode::review)
                setMode(Mode::review);
            setUpPlayback(media->recording, true);
            setSavedProject(project());
        }
        loadUnkept(document_.script.url);
    }
    if (!launch_.previewTask.isEmpty())
        page_.pageLoad.takeOver(launch_.previewTask);
    // A walkthrough asked for together with a video is refused by the video's editing gate.
    if (std::optional<WalkthroughLaunch> walkthrough = launch_.launchWalkthrough) {
        setLaunchWalkthrough(std::nullopt);
        FilmChoice film;
        film.goal = FilmGoal::walkthrough;
        if (walkthrough->setup.choseFilm) {
            film.goal = walkthrough->setup.film.goal;
            film.filmTemplate = walkthrough->setup.film.filmTemplate;
            film.disabled = walkthrough->setup.film.disabled;
        }
        startWalkthrough(walkthrough->setup.address, walkthrough->source, walkthrough->setup.aspect, film);
    }
    license().refresh();
}

void VudovaModel::prepareFirstProject(const DemoScript& script, const QString& prompt)
{
    const Batch batch(*this);
    editExportSettings([&](ExportSettings& settings) { settings.preset = ExportSettings::presetFor(script.aspectRatio); });
    setScript(script);
    setUrlText(script.url.toString(QUrl::FullyEncoded));
    setPrompt(prompt);
    setSelectedStepID(script.steps.empty() ? std::nullopt : std::optional(script.steps.front().id));
    setRegions(SampleProject::zoomRegions(script, {}));
}

void VudovaModel::previewFirstProject(const DemoScript& script)
{
    const Batch batch(*this);
    prepareFirstProject(script, {});
    launch_.previewTask.start([engine = &engine(), url = script.url](std::stop_token token) {
        return loadQuietly(*engine, url, token);
    });
}

void VudovaModel::closeProjectPreview()
{
    const Batch batch(*this);
    launch_.previewTask.cancel();
    engine().blank();
}

} // namespace kestrava
