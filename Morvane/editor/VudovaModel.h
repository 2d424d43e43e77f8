#pragma once

// VudovaModel: the editor's one central model. It owns the open project, the page engine, the
// undo history, one task handle per kind of long work and every piece of state the windows show.
// It has no widgets: the windows only call it and listen to `notified` and `playheadMoved`.
//
// How it is laid out: README.md beside it.

#include "ai/PlannerConfig.h"
#include "ai/ScriptRevision.h"
#include "ai/VisualDirector.h"
#include "editor/Collaborators.h"
#include "editor/Direction.h"
#include "editor/EditorNotices.h"
#include "editor/EditorProperties.h"
#include "editor/Numbers.h"
#include "editor/PropertyMembers.h"
#include "editor/StyleField.h"
#include "model/ProjectFile.h"
#include "model/SceneTrim.h"
#include "render/FilmTimeline.h"
#include "render/VudovaScene.h"
#include "speech/MusicComposer.h"
#include "speech/NarrationPass.h"
#include "speech/SpeechClient.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrava {

class VudovaModel final : public QObject {
    Q_OBJECT

public:
    using Mode = EditorMode;
    using RunState = kestrava::RunState;
    using PlanState = kestrava::PlanState;
    using ExportState = kestrava::ExportState;
    using VoiceState = kestrava::VoiceState;
    using VoiceListState = kestrava::VoiceListState;
    using MusicOperation = kestrava::MusicOperation;
    using Draft = FirstCut;
    using Revision = kestrava::Revision;
    using Property = EditorProperty;

    // The script of a new model's sample scenario.
    static const QString sampleScenario;

    VudovaModel(SpeechClient speech, MusicClient composer, Collaborators collaborators = Collaborators::live());
    ~VudovaModel() override;
    VudovaModel(const VudovaModel&) = delete;
    VudovaModel& operator=(const VudovaModel&) = delete;

    // The model of this process; none before construction and after destruction.
    static VudovaModel* current();
    // The quit path: refuses new work, cancels every task and waits at most `limit` for them to unwind,
    // delivering no user input meanwhile. False when some task was still unwinding at the limit.
    bool shutDown(std::chrono::milliseconds limit = std::chrono::seconds(3));

    // Observed properties: name() to read; setName(value) and editName(edit) for those views may write,
    // the others' writes are the model's own (and the test seam's).
    KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_PUBLIC_PROPERTY_MEMBERS)

    // Collaborators.
    PageEngine& engine() const { return *services_.engine; }
    const SpeechClient& speech() const { return speech_; }
    const MusicClient& composer() const { return composer_; }
    HostedAccount& license() const { return *services_.license; }
    // None where no window supplies them.
    FileDialogs* dialogs() const { return services_.dialogs.get(); }
    Clock& clock() const { return *services_.clock; }
    // The sound output of playback, made when first asked for; other players of the windows share it.
    std::shared_ptr<AudioEngine> audioEngine();

    // Derived values (Derived.cpp).
    bool scriptLocked() const;
    bool isRunning() const;
    bool isGeneratingVoice() const;
    bool musicBusy() const;
    bool canExport() const;
    std::optional<FilmStyle> activeFilm() const;
    bool showWatermark() const;
    std::optional<MusicTrack> activeMusic() const;
    std::shared_ptr<WalkthroughReview> walkthroughReview() const;
    double duration() const;
    int failedStepCount() const;
    bool addressChanged() const;
    bool usingMic() const;
    // The recording has a microphone take, and the take has transcript words.
    bool hasMicrophoneTake() const;
    bool hasTranscript() const;
    // A voice key, a voice and a model are there, so lines can be spoken.
    bool canSpeak() const;
    bool recordingAspectMismatch() const;
    QString title() const;
    std::vector<VoiceCue> voiceCues() const;
    std::optional<QUrl> firstCutURL() const;
    QString voiceCTA() const;
    // What the export's voiceover row says about the movie's sound.
    ExportVoice exportVoice() const;
    QString plannerModel() const;
    void setPlannerModel(const QString& id);
    // The models of the signed-in hosted account; none before its details are known.
    std::optional<std::vector<AIModel>> offeredModels() const { return license().offeredModels(); }
    // What an AI request needs; the key comes from the hosted session or the kept secrets.
    PlannerConfig plannerConfig() const;
    // The planner of a command only an AI writer can do; without a usable one it asks for the account
    // sheet (hosted source) or the planner settings and gives none (Panels.cpp).
    std::optional<PlannerConfig> aiWriter();

    // Project snapshot (Snapshot.cpp).
    ProjectFile project() const;
    bool hasChanges() const;

    // Undo history (History.cpp).
    QString undoName() const { return undo_.history.undoName(); }
    QString redoName() const { return undo_.history.redoName(); }
    bool canUndo() const { return undo_.history.canUndo(); }
    bool canRedo() const { return undo_.history.canRedo(); }
    Revision captureRevision() const;
    void remember(const QString& name, const std::optional<QString>& group = std::nullopt,
        std::optional<Revision> undoingTo = std::nullopt);
    void restore(const Revision& revision);
    void rollbackCapture();
    // Undo (false) or redo (true) on the document's history; refused while the script is locked.
    // The windows first offer the command to a focused text field that has its own history.
    void performHistory(bool redo);
    const UndoHistory& history() const { return undo_.history; }

    // Selection and panels (Panels.cpp).
    void selectStep(const QUuid& id);
    void openEditor(const QUuid& id);
    void closeTools();
    void startWebsite();

    // Resets (Resets.cpp).
    void loadProjectWebsite();
    void clearWalkthroughReview();
    void setMusic(const std::optional<MusicTrack>& track);

    // Structural follow-up (FollowUp.cpp).
    void scriptChanged();
    void discardRecording();

    // Voice clips (VoiceLines.cpp).
    VoiceClips currentVoice() const;
    void unlinkPredecessor(const QUuid& step);
    void stopTranscription();

    // Voice-over generation (VoiceGeneration.cpp). `step` voices that one step, `only` limits a run over
    // the pending steps, `reread` voices every narrated step; an automatic call comes from a workflow
    // that holds the editing gate and records no undo step.
    void generateVoice(std::optional<QUuid> step = std::nullopt, bool automatic = false,
        std::optional<std::set<QUuid>> only = std::nullopt, bool reread = false);
    // Voices the pending steps when automatic voice is on and everything needed is there, and waits
    // for the run; a failed run still fits the steps to the clips that came back.
    QCoro::Task<void> narrateIfReady(std::stop_token token);
    // Installs a clip for its step, keeping the offset and pace of the clip it replaces.
    void store(VoiceClip clip);
    // The voice button: voices the pending steps once a key, a voice and a model are there, else opens
    // the voice settings.
    void voiceAction();
    // Stops the running voice work (generation or tightening); the work then returns the voice state to idle.
    void stopVoice();

    // Voice state queries (VoiceQueries.cpp).
    std::vector<DemoStep> pendingVoiceSteps() const;
    bool voiceIsStale(const DemoStep& step) const;
    std::set<QUuid> voiceConflicts() const;
    // One entry per scene.
    std::map<QUuid, VoicePlace> voicePlaces() const;

    // Voice catalogue and key (VoiceCatalog.cpp).
    // Loads the voice list as the model's voice list task; a new load replaces a running one.
    void reloadVoices();
    // Reads the voice and planner keys on a worker thread, as the keyring may wait on the Secret Service or an
    // unlock prompt; main-thread reads take what was read or saved since. A key read before is kept, one the
    // keyring could not answer is asked again. hasVoiceKey follows when the read ends.
    void refreshKeys();
    // Stores the key (an empty one deletes it) and reloads; false when nothing was stored.
    bool saveVoiceKey(const QString& key);

    // Voice timing edits (VoiceTimingEdits.cpp).
    // Re-times the script around the current clips; no undo step of its own.
    void paceVoice();
    // Lengthens the steps whose clips do not fit ("Fit Steps to Voice").
    void fitStepsToVoice();
    // Starts a step's clip at `time` on the video's timeline, kept inside the video ("Move Voice").
    void moveVoice(const QUuid& step, double time);
    // Pause tightening (PauseTightening.cpp): trims the generated voice's silences, or cuts the long
    // pauses out of the microphone take when it narrates.
    void tightenVoice();
    bool hasLongPauses() const;

    // Microphone track edits (MicrophoneEdits.cpp).
    // True makes the microphone the narration, false the generated voice ("Change Voice Track").
    void chooseMicrophone(bool microphone);
    void removeMicrophone();
    // The transcript text of one scene of the review, cut to 700 characters ("Edit Transcript").
    void correctTranscript(const QUuid& scene, const QString& text);
    void clearTranscript();

    // Camera style (Film.cpp).
    void applyFilm(const std::optional<FilmStyle>& style, const QString& action, const std::optional<QString>& group);

    // Camera-template edits (FilmEditing.cpp). None leaves no undo step when it changes nothing.
    // Installs `film`, or with none the flat look: the stored style is disabled, not dropped.
    void chooseTemplate(const std::optional<FilmTemplate>& film);
    // Installs the active style after `change` when it is still valid and differs; an invalid edit is dropped.
    void editFilm(const QString& action, const std::optional<QString>& group,
        const std::function<void(FilmStyle&)>& change);
    // Puts the result frame at the playhead.
    void useResultFrame();
    // The plan of the active style's film; none without one or when it cannot be planned.
    std::optional<FilmTimeline> filmTimeline() const;
    // The template's own backdrop when the active style uses it, else the script's.
    BackdropPreset effectiveBackdrop() const;

    // Playback (Playback.cpp), its audio preview (AudioPreview.cpp) and the scene pictures (Pictures.cpp).
    void play();
    void pause();
    void seek(double time);
    // The playhead to the start of the scene before it, or of its own scene when it is more than 0.05 s in; to 0
    // without one. Pauses first.
    void previousScene();
    // The playhead to the start of the next scene more than 0.05 s ahead, else to the end. Pauses first.
    void nextScene();
    void setUpPlayback(const Recording& recording, bool refreshImages);
    void buildStrips(const Recording& take);
    const std::shared_ptr<AudioPlayer>& voicePlayer() const { return playback_.voicePlayer; }
    const std::shared_ptr<AudioPlayer>& musicPlayer() const { return playback_.musicPlayer; }
    const std::optional<AudioPreview>& previewAudio() const { return playback_.previewAudio; }

    // Start-up and the first project (StartUp.cpp).
    void start();
    void prepareFirstProject(const DemoScript& script, const QString& prompt);
    void previewFirstProject(const DemoScript& script);
    void closeProjectPreview();

    // Page loading (PageLoading.cpp).
    void loadPage();

    // Creation (Creation.cpp): a video from the address field; Direction.h writes its direction.
    // The hosted account holds a session token (an empty one counts as none).
    bool signedIn() const;
    // The hosted source is chosen and the account is not signed in.
    bool needsSignIn() const;
    // The disclosure under the create button: what leaves the computer.
    QString creationHint() const;
    // The script becomes the storyboard's steps, with the camera style chosen for `film`; the
    // prompt becomes the direction's description, the playhead goes to 0 and the first step is selected.
    void installStoryboard(const Direction::Written& written, const FilmChoice& film);
    // Reads the address field's page, writes, voices and scores its video and records it; the
    // recording run renders the first cut. Refused while the script is locked.
    void makeVideo(AspectRatio aspect, std::optional<VideoIntent> direction, std::optional<VideoLanguage> language,
        std::optional<MusicBrief> music, FilmChoice film);
    // The same for the current project: its shape, intent and language, no music, the launch film.
    void makeVideo();
    // "Try again" after a failure: the creation once more when it failed with nothing to roll back to
    // (`retryVideo`), else a reload of the page.
    void tryAgain();
    // The one stop for creation work: creation, music and voice, a page load, and while shots are
    // being directed the recording run and the revision.
    void cancelCreation();

    // Plan generation (PlanGeneration.cpp): the prompt becomes the web project's steps, one undo
    // step "Generate Plan", then the voice-over.
    void generatePlan();

    // Scene direction on request (SceneDirection.cpp): the director chooses a shot for every recorded
    // scene from its frames, following `brief`; the windows watch the settings and account flags it
    // raises when no AI provider can be asked.
    void directShots(const QString& brief);

    // AI effects (AIEffects.cpp): effects for the effect prompt on the scenes with room, one undo
    // step "Add Effects"; `undoEffects` takes exactly those back as "Remove Effects".
    void applyEffectPrompt();
    void undoEffects();

    // The re-run command (RunAgain.cpp): records a web project's page again from its script, or opens a
    // new walkthrough session for a window project.
    void runAgent();

    // Recording runs (Runs.cpp). An automatic run is the recording step of a creation; it keeps the
    // rollback point its caller set and goes on to the director's shots (when one is given), the
    // first cut and playback.
    void beginRecording(bool automatic, std::optional<VisualDirector> director = std::nullopt);
    void stopAgent();

    // Shot direction (ShotDirection.cpp). A director is handed over only when the user allowed scene
    // frames to go to its source. Stores the director's cut in the camera style (standalone: as one
    // undo step "Direct Scenes") unless the project changed meanwhile; every outcome ends in the
    // model's fields.
    QCoro::Task<void> finishShots(VisualDirector director, bool standalone, std::stop_token token);

    // The first cut (FirstCut.cpp).
    void renderFirstCut();

    // Output and stage scenes (Scenes.cpp): the scene of an exported or first-cut frame of `canvas` points.
    std::shared_ptr<const VudovaScene> scene(QSizeF canvas) const;
    // The scene the editor's stage draws: the live page without a recording, still while idle, and a bare
    // full frame while a zoom region is framed.
    std::shared_ptr<const VudovaScene> stageScene(QSizeF canvas) const;
    // Accent times of the active music when the camera template's directed cut wants them.
    std::vector<double> musicAccents() const;
    // The name the timeline and the scene panels show for `step`.
    QString sceneTitle(const DemoStep& step) const;

    // Scene edits (SceneEdits.cpp). `structural`: the edit can change what the recording shows or how long
    // the scene lasts; the recording is then re-cut, or dropped when the scene's action no longer fits it.
    // Refused silently while the script is locked; one undo step, merged with a run of edits of the same field.
    void update(const QUuid& id, bool structural, const std::function<void(DemoStep&)>& mutation);
    // A hand edit of a scene's effects; it also forgets the last AI effects edit.
    void editEffects(const QUuid& id, const std::function<void(std::vector<StepEffect>&)>& mutation);
    // Appends `effect` to the scene's effects, as it stands, unless the scene already holds the most it may.
    void addEffect(const QUuid& id, const StepEffect& effect);
    // Moves an effect to a point in unit frame coordinates, kept 0.03 from the edges.
    void placeEffect(const StepEffect& effect, const QUuid& step, QPointF point);
    // The scene's narration as typed; blank text removes it together with its voice clip.
    void setNarration(const QUuid& id, const QString& text);

    // Scene order and structure (SceneOrder.cpp). The edits take the scene's id by value: a caller may pass one
    // read from the script they change.
    void moveStep(QUuid id, int index);
    void duplicateStep(QUuid id);
    // A 2 s wait at the end; in a walkthrough, a copy of the selected scene.
    void addStep();
    void deleteStep(const QUuid& id);
    // Brings the recording, regions, clips, statuses and pictures into line with the script changed from
    // `previous` (`duplicates`: new id -> copied id). Its callers record the undo step.
    void recut(const DemoScript& previous, const std::optional<QUuid>& select, const std::map<QUuid, QUuid>& duplicates);
    void removeClip(const QUuid& id);

    // Split, trim and retime (SplitTrim.cpp).
    bool canSplit() const;
    void splitScene();
    // Trimming only shortens; retiming changes the playing time and the footage follows.
    void adjustScene(QUuid id, SceneTrim::Edge edge, double duration, bool retime);

    // Zoom regions and framing (ZoomRegions.cpp).
    std::optional<ZoomRegion> selectedRegion() const;
    // The region framed on the stage, while framing can show.
    std::optional<ZoomRegion> editingFrame() const;
    // Fractions of the recorded page's width and height that the output frame shows.
    QSizeF aperture() const;
    void addZoom();
    void beginFraming(const ZoomRegion& region);
    void removeZoom(const QUuid& id);
    void focusZoom(const QUuid& id, QPointF point);
    // Gives the region back to the automatic camera.
    void resetFraming(const QUuid& id);
    // None: the automatic scale.
    void setZoom(const QUuid& id, std::optional<double> scale);
    void updateRegion(const QUuid& id, double start, double end);
    // Aims the automatically focused regions at the points a recording run found per scene.
    void aim(const std::map<QUuid, QPointF>& focus);
    // Pictures of one scene cropped to what the camera shows.
    std::vector<QImage> storyboardFrames(std::vector<QImage> pictures, const QUuid& step, bool poster) const;
    // The part of each picture storyboardFrames() keeps, in its pixels: all of it where the camera shows it all.
    std::vector<QRect> storyboardCrops(const std::vector<QImage>& pictures, const QUuid& step, bool poster) const;

    // Style edits and track switches (StyleEdits.cpp).
    template <StyleField field> void changeStyle(StyleValue<field> value)
    {
        if constexpr (std::is_floating_point_v<StyleValue<field>>) {
            if (!numbers::finite(value))
                return;
        }
        if (scriptLocked() || document_.settings.*StyleMember<field>::member == value)
            return;
        VudovaSettings next = document_.settings;
        next.*StyleMember<field>::member = std::move(value);
        writeStyle(StyleMember<field>::name, std::move(next));
    }
    template <StyleField field> StyleBinding<VudovaModel, field> style() { return StyleBinding<VudovaModel, field>(*this); }
    void backdrop(BackdropPreset preset);
    // The backdrop chosen while a first project is previewed: written into the script with no undo step.
    void previewBackdrop(BackdropPreset preset);
    template <StyleField field>
    requires std::same_as<StyleValue<field>, bool>
    void toggleTrack()
    {
        if (scriptLocked())
            return;
        VudovaSettings next = document_.settings;
        next.*StyleMember<field>::member = !(next.*StyleMember<field>::member);
        flipTrack(std::move(next));
    }

    // Output format (OutputFormat.cpp).
    void setAspectRatio(AspectRatio aspect);
    // One undo step even when the preset is the current one.
    void applyPreset(ExportSettings::Preset preset);
    // A hand change of one export setting: one undo step "Change Export Settings" even when nothing changes and
    // while the document is locked, and the preset becomes custom.
    void customizeExport(const std::function<void(ExportSettings&)>& change);
    // Asks where to save the current first cut, then exports it quickly and opens the export popover.
    void saveFirstCut();

    // Movie export (MovieExport.cpp).
    // Writes the movie to `destination`: a matching first cut is copied, anything else rendered anew; a
    // quick export uses the first cut's settings (MP4, 1080, 30 fps). Progress and outcome go to exportState.
    void exportTo(const QUrl& destination, bool quick);
    // Stops a running export; it ends in idle with nothing left behind.
    void cancelExport();
    // Records a finished export.
    void saved(const QUrl& file, const DemoScript& script, bool marked, ExportSettings::Format format);

    // Project documents (ProjectDocuments.cpp). A completion is called once, true only when the
    // document was saved and has no changes left.
    using Completion = std::function<void(bool)>;
    // Asks for a project file and hands the one picked to `chosen`; nothing is asked while the script is
    // locked or without file dialogs, and a cancelled choice calls nothing.
    void chooseProject(std::function<void(const QUrl&)> chosen);
    // Reads a local "*.kestrava" file (any case) and installs it as one undo step "Open Project".
    void openProject(const QUrl& url);
    // Saves in place, or asks where first (no file yet, or a copy).
    void saveProject(bool asCopy, Completion didFinish = {});
    void saveProject(const QUrl& url, Completion didFinish = {});
    // The recent project files, newest first.
    std::vector<QUrl> recentFiles() const;

    // Walkthroughs (Walkthroughs.cpp).
    // Opens a recording session for a window or a page; an empty address means none is given, no kind the
    // project's capture kind (else a page), no aspect the session's own. Its take is installed when it closes.
    void startWalkthrough(const QString& address, std::optional<CaptureSource::Kind> kind,
        std::optional<AspectRatio> aspect, const FilmChoice& film);
    // Replaces the project with a finished take as one undo step "Record Walkthrough" and opens its review.
    // While the editing gate is closed the take waits and goes in as soon as the gate opens.
    void installWalkthrough(const WalkthroughEdit& edit, const TranscriptionChoice& transcribe,
        const std::optional<QString>& issue);
    // The record command: opens a session, starts a page take, or ends the take.
    void recordCommand();
    bool canRecordCommand() const;
    // Takes finished while the gate was closed that are still to be installed.
    std::size_t waitingTakes() const { return walkthrough_.waitingTakes.size(); }

    // Walkthrough review (ReviewControls.cpp) and its transcription (Transcription.cpp).
    // Opens the review of the current take, or closes it when it shows.
    void reviewWalkthrough();
    // Closes the review (not while a walkthrough is written) and stops a transcription.
    void hideWalkthroughReview();
    // Keeps the take as edited: applies the review's camera template (or its suggestion) and closes the review.
    void keepWalkthroughLocal();
    // Transcribes the microphone take with the chosen service into the take's words.
    void transcribeMic(const TranscriptionChoice& choice);

    // Writing a walkthrough (WalkthroughWriting.cpp): an AI writer captions and narrates the reviewed take as
    // one undo step "Write Walkthrough"; the microphone is kept or a voice made, music composed and shots
    // directed when asked, the first cut rendered and the review closed. Missing set-up opens its settings.
    void writeWalkthrough();
    // The take's speech has been neither transcribed nor left out yet.
    bool needsSpeechChoice() const;

    // AI revision of the script (ScriptRevisions.cpp).
    // Sends the trimmed revision prompt with a description of every scene to the chosen planner and applies
    // the answer as one undo step "Edit with AI", then voices the changed lines again and fits the scenes.
    void reviseVideo();
    // The indices of the changed scenes, ascending. Throws PlannerError, and then changes nothing.
    std::vector<int> applyRevision(const ScriptRevision& revision);
    // Stops the revision and the voice and music work.
    void stopRevision();

    // Music (Music.cpp). One music task runs at a time: a second start while one runs is dropped.
    using MusicAction = std::function<QCoro::Task<MusicTrack>(std::stop_token)>;
    using MusicImporter = std::function<QCoro::Task<MusicTrack>(QUrl, std::stop_token)>;
    // Composes music for the finished video without an undo step of its own, and completes once the track is
    // installed or the attempt has failed. Does nothing when `token` is already stopped.
    QCoro::Task<void> scoreVideo(MusicBrief brief, std::stop_token token);
    // Composes from the music brief for the video's length.
    void composeMusic();
    void importMusic(const QUrl& file, MusicImporter importer = MusicTrack::importing);
    // Runs `action` as the music task and installs the track it gives; an automatic task records no undo step
    // and leaves the export state, the playhead and the first cut alone.
    void startMusicTask(MusicOperation operation, bool automatic, MusicAction action);
    void setMusicLevel(double level);
    // Flips lowering under speech (true) or the track's switch (false).
    void toggleMusic(bool ducking);
    void removeMusic();
    void dismissMusicIssue();
    // Stops composing or importing; nothing of it is kept and no issue is left.
    void stopMusic();

Q_SIGNALS:
    // One batch: the observed properties written in it (equal writes left out) and the derived values
    // that differ from the ones announced before. A write made while it is delivered starts its own batch.
    void notified(const kestrava::EditorChanges& changes);
    // Every new playhead time, at once, for the views that follow it while playing.
    void playheadMoved(double seconds);

private:
    friend class NoticeBatch<VudovaModel>;
    friend class TaskSteps<VudovaModel>;
    // Tests write any observed property through it (tests/support/ModelSeam.h).
    friend class ModelSeam;

    // The writes of the properties only the model changes.
    KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_PRIVATE_PROPERTY_MEMBERS)

    using Batch = NoticeBatch<VudovaModel>;
    using Steps = TaskSteps<VudovaModel>;

    // The write rule (PropertyWrites.h).
    template <Property property, Equality kind, Observer watcher, typename T>
    void assign(T& field, T next, const char* key);
    template <Property property, Observer watcher, typename T, typename Edit>
    void change(T& field, Edit&& edit, const char* key);
    template <Property property> void noticed();
    template <Observer watcher, typename T> void observe(const T& previous, const T& now, const char* key);

    // Notices (Notices.cpp).
    DerivedValues derivedValues() const;
    // Ends the outermost batch: sends what it changed, if anything.
    void announce();
    // The walkthrough session, its review and the account change outside the model's writes; their
    // changes come in as batches of their own.
    void sessionObserved();
    void reviewObserved();
    void watchAccount();

    // Observers (Observers.cpp).
    void scriptObserved(const DemoScript& previous);
    void recordingObserved(const std::optional<Recording>& previous);
    void playheadObserved();
    void inspectorOpenObserved();
    void showMotionObserved();

    // Voice catalogue (VoiceCatalog.cpp): the load of reloadVoices(); the latest load wins, an older one that ends
    // later changes nothing.
    QCoro::Task<void> loadVoices(std::stop_token token);

    // Stored choices (VudovaModel.cpp).
    void readChoices();
    void storeChoice(const char* key, bool value) const;
    void storeChoice(const char* key, const QString& value) const;
    void storeChoice(const char* key, PlannerSource value) const;
    void storeChoice(const char* key, const ChosenModels& value) const;

    // Page loading (PageLoading.cpp): loads whose failure shows only through the load state.
    static QCoro::Task<void> loadQuietly(PageEngine& engine, QUrl url, std::stop_token token);
    void loadUnkept(const QUrl& url);

    // Creation (Creation.cpp): what the starter hands to the creation task.
    struct CreationRequest {
        QUrl address;
        PlannerConfig planner;
        bool needsSignIn = false;
        FilmChoice film;
        std::optional<MusicBrief> music;
    };
    QCoro::Task<void> creation(CreationRequest request, std::stop_token token);
    void creationFailed(const CreationRequest& request, const std::exception_ptr& error, bool cancelled);
    // Throws when the web view left the address that was read or the page is not loaded.
    void checkPage(const QUrl& readAddress) const;

    // Plan generation and AI effects.
    QCoro::Task<void> planning(PlannerConfig config, std::stop_token token);
    QCoro::Task<void> effectsEdit(QString instruction, PlannerConfig config, std::stop_token token);

    // Recording runs (Runs.cpp).
    QCoro::Task<void> recordingRun(bool automatic, std::optional<VisualDirector> director,
        std::shared_ptr<RecordingClock> clock, std::stop_token token);
    QCoro::Task<void> finishAutomaticRun(std::optional<VisualDirector> director, std::stop_token token);
    QCoro::Task<void> liveProgress(std::shared_ptr<const RecordingClock> clock, std::stop_token token);
    void runFailed(const std::exception_ptr& error, bool cancelled);

    // Playback, audio preview and scene pictures.
    QCoro::Task<void> setUpPlayer(Recording take, DemoScript copied, bool refreshImages, std::stop_token token);
    QCoro::Task<void> playbackLoop(std::stop_token token);
    QCoro::Task<void> runPlayback(std::stop_token token);
    QCoro::Task<void> startPlayback(std::shared_ptr<MoviePlayer> movie, std::stop_token token);
    AudioProgram previewProgram() const;
    QCoro::Task<void> prepareAudio(std::stop_token token);
    QCoro::Task<void> refreshPictures(DemoScript copied, Recording take, bool refresh, std::stop_token token);
    QCoro::Task<void> storeStrips(DemoScript copied, Recording take, std::stop_token token);
    // Style edits (StyleEdits.cpp).
    void writeStyle(std::string_view field, VudovaSettings next);
    void flipTrack(VudovaSettings next);
    // Scene edits (SceneEdits.cpp): the index of a scene in the script.
    std::optional<std::size_t> stepIndex(const QUuid& id) const;
    // Split and trim (SplitTrim.cpp): installs the footage and what follows it, dropping the first cut.
    void installFootage(const DemoScript& script, const VoiceClips& voice, const ZoomRegions& regions,
        const Recording& recording);
    // Zoom regions (ZoomRegions.cpp): the index of a region.
    std::optional<std::size_t> regionIndex(const QUuid& id) const;

    // Installs an opened document (ProjectDocuments.cpp).
    void install(const ProjectFile& file, const QUrl& url);

    // Walkthroughs (Walkthroughs.cpp, Transcription.cpp).
    void walkthroughClosed(std::weak_ptr<WalkthroughSession> session, std::optional<WalkthroughEdit> edit,
        FilmChoice film);
    void takeWalkthrough(WalkthroughTake take);
    void installTake(const WalkthroughTake& take);
    void watchGate();
    void gateMayOpen();
    void installWaitingTake();
    QCoro::Task<void> readLabels(WalkthroughEdit edit, std::shared_ptr<WalkthroughReview> review, std::stop_token token);
    QCoro::Task<void> transcription(std::shared_ptr<WalkthroughReview> review, MicrophoneTake take,
        TranscriptionChoice choice, std::optional<QString> key, std::stop_token token);
    QCoro::Task<void> writing(WalkthroughWrite write, std::stop_token token);
    void applyWalkthrough(const WalkthroughWrite& write, const DemoScript& written, const std::optional<FilmStyle>& style,
        const QString& description);
    // Whether the voice was stopped before it was made.
    QCoro::Task<bool> voiceWalkthrough(const WalkthroughWrite& write);
    void finishWalkthrough(bool cancelled, bool framesAllowed);


    // AI revision of the script (ScriptRevisions.cpp): the task of reviseVideo() on the captured steps.
    QCoro::Task<void> revising(std::vector<DemoStep> captured, std::optional<QUuid> selected, QString instruction,
        PlannerConfig config, std::stop_token token);

    // Music (Music.cpp).
    // The brief with the goal of the active camera template; a custom mood has none.
    MusicBrief briefWithGoal(const MusicBrief& brief) const;
    MusicAction composing(const MusicBrief& brief, const QString& key) const;
    // What the music player plays at: the active music's level, always 0 in an isolated session.
    float musicPlayerVolume() const;
    // Voice-over generation (VoiceGeneration.cpp).
    void startVoiceTask(TaskHandle::Work work);
    QCoro::Task<void> speakParagraphs(std::vector<NarrationPass::Paragraph> paragraphs, QString voiceID,
        QString modelID, QString key, bool pace, bool refreshCut, std::stop_token token);
    void voiceFailed(const std::exception& error, const std::stop_token& token);
    // Pause tightening (PauseTightening.cpp).
    QCoro::Task<void> tightenClips(std::vector<VoiceClip> clips, std::stop_token token);
    void tightenRecording();
    QCoro::Task<void> tightenTake(ProjectFile snapshot, std::stop_token token);
    // Every task handle of the model.
    std::vector<TaskHandle*> taskHandles();

    SpeechClient speech_;
    MusicClient composer_;
    Collaborators services_;

    EditorDocument document_;
    EditorPage page_;
    EditorFile file_;
    EditorAI ai_;
    EditorVoice voice_;
    EditorMusic music_;
    EditorPlayback playback_;
    EditorPanels panels_;
    EditorRun run_;
    EditorLaunch launch_;
    EditorWalkthrough walkthrough_;
    EditorUndo undo_;
    EditorNotices notices_;
    bool closed_ = false;

    static QPointer<VudovaModel> current_;
};

} // namespace kestrava

#include "editor/PropertyWrites.h"
