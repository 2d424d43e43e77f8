#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "capture/AutomationEngine.h"
#include "editor/RecentDocuments.h"
#include "model/FileError.h"

#include <QFileInfo>

namespace kestrava {

namespace {

const QString projectFilter = QStringLiteral("Kestrava project (*.kestrava)");

QString sentenceOf(const std::exception& error, bool writing)
{
    if (const auto* user = dynamic_cast<const UserError*>(&error))
        return user->sentence();
    return FileError(writing ? FileError::Kind::writeFailed : FileError::Kind::readFailed).sentence();
}

} // namespace

void VudovaModel::chooseProject(std::function<void(const QUrl&)> chosen)
{
    const Batch batch(*this);
    if (scriptLocked() || !dialogs())
        return;
    pause();
    file_.dialogTask.start([this, chosen = std::move(chosen)](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        const std::shared_ptr<FileDialogs> panels = services_.dialogs;
        // g++ 12 cannot keep a braced list alive across co_await: the filters are named first.
        const QStringList filters{projectFilter};
        const std::optional<QString> file
            = co_await steps(panels->chooseFile(QString::fromUtf8("Open Project"), filters));
        if (!token.stop_requested() && file)
            chosen(QUrl::fromLocalFile(*file));
    });
}

void VudovaModel::openProject(const QUrl& url)
{
    const Batch batch(*this);
    if (scriptLocked() || !url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix().toLower() != u"kestrava")
        return;
    pause();
    setFileStatus(QStringLiteral("Opening project…"));
    setFileError(std::nullopt);
    file_.fileTask.start([this, url](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        std::optional<ProjectFile> opened;
        try {
            opened = co_await steps(ProjectFile::read(url.toLocalFile(), token));
        } catch (const Cancelled&) {
            setFileStatus(std::nullopt);
            throw;
        } catch (const std::exception& error) {
            setFileError(sentenceOf(error, false));
        }
        if (opened)
            install(*opened, url);
        setFileStatus(std::nullopt);
    });
}

void VudovaModel::install(const ProjectFile& file, const QUrl& url)
{
    remember(QStringLiteral("Open Project"));
    clearWalkthroughReview();
    launch_.previewTask.cancel();
    if (AutomationEngine* automation = engine().automation()) {
        automation->webView().stop();
        automation->webView().load(QUrl(QStringLiteral("about:blank")));
    }
    closeTools();
    discardRecording();

    editBeforeEffects([](EffectBackups& backups) { backups.clear(); });
    setEffectNotice(std::nullopt);
    setRevisionPrompt(QString());
    setRetryVideo(false);
    setVideoNotice(std::nullopt);
    setRunState(RunState::idle());
    setPlanState(PlanState::idle());
    setVoiceState(VoiceState::idle());

    setScript(file.script);
    setPrompt(file.scenario);
    setSettings(file.settings);
    setIntent(file.intent);
    setLanguage(file.language);
    setRegions(file.regions);
    setVoice(file.voice);
    setMusic(file.music);
    setExportSettings(file.output);
    setRecording(file.recording);

    setStepStatus({});
    setUrlText(file.script.url.toString(QUrl::FullyEncoded));
    setMode(file.recording ? EditorMode::review : EditorMode::live);
    setNeedsPageLoad(!file.script.capture);
    if (file.recording)
        setUpPlayback(*file.recording, true);
    seek(file.position);
    setSelectedStepID(document_.script.stepID(playback_.playhead));

    setDocumentID(QUuid::createUuid());
    setSavedProject(file);
    setFileURL(url);
    RecentDocuments(services_.choices).add(url);
}

void VudovaModel::saveProject(bool asCopy, Completion didFinish)
{
    const Batch batch(*this);
    if (scriptLocked()) {
        if (didFinish)
            didFinish(false);
        return;
    }
    pause();
    if (file_.fileURL && !asCopy) {
        saveProject(*file_.fileURL, std::move(didFinish));
        return;
    }
    if (!dialogs()) {
        if (didFinish)
            didFinish(false);
        return;
    }
    file_.dialogTask.start([this, didFinish = std::move(didFinish)](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        const std::shared_ptr<FileDialogs> panels = services_.dialogs;
        const QStringList filters{projectFilter};
        const std::optional<QString> chosen = co_await steps(
            panels->chooseDestination(QString::fromUtf8("Includes the script, original footage and audio tracks."),
                title() + QString::fromUtf8(".kestrava"), filters));
        if (token.stop_requested() || !chosen) {
            if (didFinish)
                didFinish(false);
            co_return;
        }
        saveProject(QUrl::fromLocalFile(*chosen), didFinish);
    });
}

void VudovaModel::saveProject(const QUrl& url, Completion didFinish)
{
    const Batch batch(*this);
    if (scriptLocked() || !url.isLocalFile()) {
        if (didFinish)
            didFinish(false);
        return;
    }
    ProjectFile file = project();
    setFileError(std::nullopt);
    setFileStatus(QStringLiteral("Saving project…"));
    file_.fileTask.start([this, url, file = std::move(file), didFinish = std::move(didFinish)](
                             std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        bool written = false;
        try {
            co_await steps(file.write(url.toLocalFile(), token));
            written = true;
        } catch (const Cancelled&) {
            setFileStatus(std::nullopt);
            if (didFinish)
                didFinish(false);
            throw;
        } catch (const std::exception& error) {
            setFileError(sentenceOf(error, true));
        }
        if (written) {
            setFileURL(url);
            setSavedProject(file);
            RecentDocuments(services_.choices).add(url);
        }
        setFileStatus(std::nullopt);
        if (didFinish)
            didFinish(!file_.fileError && !hasChanges());
    });
}

std::vector<QUrl> VudovaModel::recentFiles() const
{
    return RecentDocuments(services_.choices).files();
}

} // namespace kestrava
