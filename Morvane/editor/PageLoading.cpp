/*
 * Loads the address typed by the user, and starts a new project around it when it differs from the
 * current one. loadPage resolves the text, resets what belonged to the old page, builds a script
 * of one scene and only then starts the load. Load errors reach the user through the engine's load
 * state, not through the task.
 */
#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "model/ProjectSetup.h"

namespace kestrava {

QCoro::Task<void> VudovaModel::loadQuietly(PageEngine& engine, QUrl url, std::stop_token token)
{
    try {
        co_await engine.load(std::move(url), token);
    } catch (const Cancelled&) {
        // A cancel must still end the task as cancelled, so it is passed on ahead of the general
        // catch.
        throw;
    } catch (const std::exception&) {
        // The failure shows through the load state.
    }
}

void VudovaModel::loadUnkept(const QUrl& url)
{
    page_.pageLoad.start([engine = &engine(), url](std::stop_token token) { return loadQuietly(*engine, url, token); });
}

void VudovaModel::loadPage()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const QString text = page_.urlText.trimmed();
    if (text.isEmpty())
        return;
    std::optional<QUrl> url;
    // The sample address is matched by its exact encoded text and skips the website check.
    if (text == AppInfo::sampleURL().toString(QUrl::FullyEncoded)) {
        url = AppInfo::sampleURL();
    } else {
        ProjectSetup setup;
        setup.source = ProjectSetup::Source::website;
        setup.address = text;
        url = setup.website();
    }
    if (!url) {
        setLoadState(PageLoadState::failed(QStringLiteral("“%1” is not a valid URL.").arg(text)));
        return;
    }
    setEditingStepID(std::nullopt);
    // The same address only reloads the page; the project's scenes, music and file stay.
    if (*url == document_.script.url) {
        loadProjectWebsite();
        return;
    }
    // Comes before the resets below, which drop the file, review, music and script.
    remember(QStringLiteral("Load Website"));
    setNeedsPageLoad(false);
    setSavedProject(std::nullopt);
    setFileURL(std::nullopt);
    setDocumentID(QUuid::createUuid());
    setRetryVideo(false);
    setVideoNotice(std::nullopt);
    setUrlText(url->toString(QUrl::FullyEncoded));

    clearWalkthroughReview();
    setMusic(std::nullopt);
    editScript([](DemoScript& script) { script.capture.reset(); });
    editScript([&](DemoScript& script) { script.url = *url; });
    editScript([](DemoScript& script) {
        DemoStep step;
        step.id = QUuid::createUuid();
        step.action = StepAction::Navigate{};
        step.duration = 2.5;
        // Replaces all former scenes with a single Navigate step of 2.5 under a fresh ID.
        script.steps = {std::move(step)};
    });
    setPrompt({});
    setPlayhead(0);
    scriptChanged();
    loadUnkept(*url);
}

} // namespace kestrava
