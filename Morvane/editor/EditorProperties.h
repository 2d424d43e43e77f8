#pragma once

#include "editor/EditorAI.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFile.h"
#include "editor/EditorLaunch.h"
#include "editor/EditorMusic.h"
#include "editor/EditorPage.h"
#include "editor/EditorPanels.h"
#include "editor/EditorPlayback.h"
#include "editor/EditorRun.h"
#include "editor/EditorUndo.h"
#include "editor/EditorVoice.h"
#include "editor/EditorWalkthrough.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string_view>

namespace kestrava {

// How a write decides whether it changed the value.
enum class Equality {
    // operator== of the type (a NaN equals nothing; players compare by identity).
    value,
    // Canonically equivalent Unicode text; absent equals only absent.
    text,
    // Pictures by cache key.
    images,
    // Every write notifies.
    never,
};

// What runs after every write of a property, equal or not.
enum class Observer { none, script, recording, playhead, inspectorOpen, showMotion, storedChoice, session, review };

// The observed properties of VudovaModel: name, setter suffix, type, field, equality, observer,
// stored-choice key, who may write it. Each row gives name() to read, setName() to write by the write
// rule and editName(f) for an in-place change, which always notifies. The writes are public for `view`
// rows (the windows set them directly: panel flags, typed text, choices, dismissed notices); `model`
// rows change only through the model's commands, which keep undo and the editing gate.
#define KESTRAVA_EDITOR_PROPERTIES(X)                                                                                  \
    X(script, Script, DemoScript, document_.script, value, script, nullptr, model)                                     \
    X(settings, Settings, VudovaSettings, document_.settings, value, none, nullptr, view)                              \
    X(exportSettings, ExportSettings, ExportSettings, document_.exportSettings, value, none, nullptr, view)            \
    X(prompt, Prompt, QString, document_.prompt, text, none, nullptr, view)                                            \
    X(regions, Regions, ZoomRegions, document_.regions, value, none, nullptr, model)                                   \
    X(recording, Recording, std::optional<Recording>, document_.recording, value, recording, nullptr, model)           \
    X(voice, Voice, VoiceClips, document_.voice, value, none, nullptr, model)                                          \
    X(music, MusicTrack, std::optional<MusicTrack>, document_.music, value, none, nullptr, model)                      \
    X(stepStatus, StepStatus, StepStatuses, document_.stepStatus, value, none, nullptr, model)                         \
    X(intent, Intent, VideoIntent, document_.intent, value, none, nullptr, view)                                       \
    X(language, Language, VideoLanguage, document_.language, value, none, nullptr, view)                               \
    X(urlText, UrlText, QString, page_.urlText, text, none, nullptr, view)                                             \
    X(loadState, LoadState, PageLoadState, page_.loadState, value, none, nullptr, model)                               \
    X(needsPageLoad, NeedsPageLoad, bool, page_.needsPageLoad, value, none, nullptr, model)                            \
    X(requestAddressFocus, RequestAddressFocus, int, page_.requestAddressFocus, value, none, nullptr, model)           \
    X(overview, Overview, std::optional<PageOverview>, page_.overview, never, none, nullptr, model)                    \
    X(liveEvents, LiveEvents, InteractionEvents, page_.liveEvents, value, none, nullptr, model)                        \
    X(documentID, DocumentID, QUuid, file_.documentID, value, none, nullptr, model)                                    \
    X(fileURL, FileURL, std::optional<QUrl>, file_.fileURL, value, none, nullptr, model)                               \
    X(savedProject, SavedProject, std::optional<ProjectFile>, file_.savedProject, never, none, nullptr, model)         \
    X(fileStatus, FileStatus, std::optional<QString>, file_.fileStatus, text, none, nullptr, model)                    \
    X(fileError, FileError, std::optional<QString>, file_.fileError, text, none, nullptr, view)                        \
    X(exportState, ExportState, ExportState, file_.exportState, value, none, nullptr, view)                            \
    X(savedFormat, SavedFormat, ExportSettings::Format, file_.savedFormat, value, none, nullptr, model)                \
    X(savedMarked, SavedMarked, bool, file_.savedMarked, value, none, nullptr, model)                                  \
    X(saveID, SaveID, QUuid, file_.saveID, value, none, nullptr, model)                                                \
    X(plannerSource, PlannerSource, PlannerSource, ai_.plannerSource, value, storedChoice, "planner.source", view)     \
    X(chosenModels, ChosenModels, ChosenModels, ai_.chosenModels, value, storedChoice, "planner.models", view)         \
    X(showPlannerSettings, ShowPlannerSettings, bool, ai_.showPlannerSettings, value, none, nullptr, view)             \
    X(planState, PlanState, PlanState, ai_.planState, value, none, nullptr, view)                                      \
    X(progressLabel, ProgressLabel, std::optional<QString>, ai_.progressLabel, text, none, nullptr, model)             \
    X(revisionPrompt, RevisionPrompt, QString, ai_.revisionPrompt, text, none, nullptr, view)                          \
    X(revisionNotice, RevisionNotice, std::optional<QString>, ai_.revisionNotice, text, none, nullptr, view)           \
    X(revisionActive, RevisionActive, bool, ai_.revisionActive, value, none, nullptr, model)                           \
    X(effectPrompt, EffectPrompt, QString, ai_.effectPrompt, text, none, nullptr, view)                                \
    X(effectNotice, EffectNotice, std::optional<QString>, ai_.effectNotice, text, none, nullptr, model)                \
    X(beforeEffects, BeforeEffects, EffectBackups, ai_.beforeEffects, value, none, nullptr, model)                     \
    X(directingShots, DirectingShots, bool, ai_.directingShots, value, none, nullptr, model)                           \
    X(directorIssue, DirectorIssue, std::optional<QString>, ai_.directorIssue, text, none, nullptr, view)              \
    X(videoNotice, VideoNotice, std::optional<QString>, ai_.videoNotice, text, none, nullptr, model)                   \
    X(retryVideo, RetryVideo, bool, ai_.retryVideo, value, none, nullptr, model)                                       \
    X(lastAttempt, LastAttempt, std::optional<QString>, ai_.lastAttempt, text, none, nullptr, model)                   \
    X(autoVoice, AutoVoice, bool, voice_.autoVoice, value, storedChoice, "voice.automatic", view)                      \
    X(voiceID, VoiceID, QString, voice_.voiceID, text, storedChoice, "voice.id", view)                                 \
    X(voiceModel, VoiceModel, QString, voice_.voiceModel, text, storedChoice, "voice.model", view)                     \
    X(voiceModels, VoiceModels, AIModels, voice_.voiceModels, value, none, nullptr, model)                             \
    X(voiceModelNotice, VoiceModelNotice, std::optional<QString>, voice_.voiceModelNotice, text, none, nullptr, model) \
    X(voiceLoad, VoiceLoad, QUuid, voice_.voiceLoad, value, none, nullptr, model)                                      \
    X(voices, Voices, Voices, voice_.voices, value, none, nullptr, model)                                              \
    X(voiceListState, VoiceListState, VoiceListState, voice_.voiceListState, value, none, nullptr, model)              \
    X(voiceState, VoiceState, VoiceState, voice_.voiceState, value, none, nullptr, view)                               \
    X(hasVoiceKey, HasVoiceKey, bool, voice_.hasVoiceKey, value, none, nullptr, view)                                  \
    X(musicBrief, MusicBrief, MusicBrief, music_.musicBrief, value, none, nullptr, view)                               \
    X(musicOperation, MusicOperation, std::optional<MusicOperation>, music_.musicOperation, value, none, nullptr,      \
        model)                                                                                                         \
    X(musicIssue, MusicIssue, std::optional<QString>, music_.musicIssue, text, none, nullptr, model)                   \
    X(mode, Mode, EditorMode, playback_.mode, value, none, nullptr, view)                                              \
    X(playhead, Playhead, double, playback_.playhead, value, playhead, nullptr, model)                                 \
    X(isPlaying, IsPlaying, bool, playback_.isPlaying, value, none, nullptr, model)                                    \
    X(loops, Loops, bool, playback_.loops, value, none, nullptr, view)                                                 \
    X(timelineZoom, TimelineZoom, double, playback_.timelineZoom, value, none, nullptr, view)                          \
    X(player, Player, std::shared_ptr<MoviePlayer>, playback_.player, value, none, nullptr, model)                     \
    X(thumbnails, Thumbnails, Thumbnails, playback_.thumbnails, images, none, nullptr, model)                          \
    X(strips, Strips, Filmstrips, playback_.strips, images, none, nullptr, model)                                      \
    X(preparingAudio, PreparingAudio, bool, playback_.preparingAudio, value, none, nullptr, model)                     \
    X(selectedStepID, SelectedStepID, std::optional<QUuid>, panels_.selectedStepID, value, none, nullptr, model)       \
    X(editingStepID, EditingStepID, std::optional<QUuid>, panels_.editingStepID, value, none, nullptr, view)           \
    X(activeEffectID, ActiveEffectID, std::optional<QUuid>, panels_.activeEffectID, value, none, nullptr, view)        \
    X(framingRegionID, FramingRegionID, std::optional<QUuid>, panels_.framingRegionID, value, none, nullptr, view)     \
    X(showEffects, ShowEffects, bool, panels_.showEffects, value, none, nullptr, view)                                 \
    X(showSceneInspector, ShowSceneInspector, bool, panels_.showSceneInspector, value, none, nullptr, view)            \
    X(showExport, ShowExport, bool, panels_.showExport, value, none, nullptr, view)                                    \
    X(showVoiceSettings, ShowVoiceSettings, bool, panels_.showVoiceSettings, value, none, nullptr, view)               \
    X(showMusic, ShowMusic, bool, panels_.showMusic, value, none, nullptr, view)                                       \
    X(showMotion, ShowMotion, bool, panels_.showMotion, value, showMotion, nullptr, view)                              \
    X(showNewVideo, ShowNewVideo, bool, panels_.showNewVideo, value, none, nullptr, view)                              \
    X(showAccount, ShowAccount, bool, panels_.showAccount, value, none, nullptr, view)                                 \
    X(focusMode, FocusMode, bool, panels_.focusMode, value, none, nullptr, view)                                       \
    X(inspectorOpen, InspectorOpen, bool, panels_.inspectorOpen, value, inspectorOpen, nullptr, view)                  \
    X(tracksOpen, TracksOpen, bool, panels_.tracksOpen, value, none, nullptr, view)                                    \
    X(graphite, Graphite, bool, panels_.graphite, value, storedChoice, "vudova.graphite", view)                        \
    X(motionCollection, MotionCollection, std::optional<FilmGoal>, panels_.motionCollection, value, none, nullptr,     \
        view)                                                                                                          \
    X(runState, RunState, RunState, run_.runState, value, none, nullptr, view)                                         \
    X(renderingCut, RenderingCut, bool, run_.renderingCut, value, none, nullptr, model)                                \
    X(draft, Draft, std::optional<FirstCut>, run_.draft, never, none, nullptr, model)                                  \
    X(didStartEditing, DidStartEditing, bool, launch_.didStartEditing, value, none, nullptr, model)                    \
    X(startAutomatically, StartAutomatically, bool, launch_.startAutomatically, value, none, nullptr, view)            \
    X(launchMusic, LaunchMusic, std::optional<MusicBrief>, launch_.launchMusic, value, none, nullptr, view)            \
    X(launchFilm, LaunchFilm, FilmChoice, launch_.launchFilm, value, none, nullptr, view)                              \
    X(launchWalkthrough, LaunchWalkthrough, std::optional<WalkthroughLaunch>, launch_.launchWalkthrough, never, none,  \
        nullptr, view)                                                                                                 \
    X(walkthrough, Walkthrough, std::shared_ptr<WalkthroughSession>, walkthrough_.walkthrough, never, session,         \
        nullptr, model)                                                                                                \
    X(walkthroughNotes, WalkthroughNotes, std::shared_ptr<WalkthroughReview>, walkthrough_.walkthroughNotes, never,    \
        review, nullptr, model)                                                                                        \
    X(showsWalkthroughNotes, ShowsWalkthroughNotes, bool, walkthrough_.showsWalkthroughNotes, value, none, nullptr,    \
        model)                                                                                                         \
    X(beforeCapture, BeforeCapture, std::optional<Revision>, undo_.beforeCapture, never, none, nullptr, model)

// One value per observed property, in table order.
enum class EditorProperty {
#define KESTRAVA_PROPERTY_ID(name, Name, Type, field, equality, observer, key, access) name,
    KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_PROPERTY_ID)
#undef KESTRAVA_PROPERTY_ID
};

// The property's name as the table spells it.
std::string_view propertyName(EditorProperty property);
// The stored-choice key, or none.
const char* storedChoiceKey(EditorProperty property);

// Whether a write of `next` over `stored` leaves the value unchanged, by the property's equality.
template <Equality kind, typename T> bool sameValue(const T& stored, const T& next);

namespace detail {

inline bool sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

inline bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameText(*a, *b);
}

inline bool samePicture(const QImage& a, const QImage& b)
{
    return a.cacheKey() == b.cacheKey();
}

inline bool samePicture(const std::vector<QImage>& a, const std::vector<QImage>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const QImage& x, const QImage& y) { return samePicture(x, y); });
}

template <typename Map> bool samePictures(const Map& a, const Map& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const auto& x, const auto& y) { return x.first == y.first && samePicture(x.second, y.second); });
}

} // namespace detail

template <Equality kind, typename T> bool sameValue(const T& stored, const T& next)
{
    if constexpr (kind == Equality::never)
        return false;
    else if constexpr (kind == Equality::text)
        return detail::sameText(stored, next);
    else if constexpr (kind == Equality::images)
        return detail::samePictures(stored, next);
    else
        return stored == next;
}

} // namespace kestrava
