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
// stored-choice key. Each row gives name() to read, setName() to write by the write rule and
// editName(f) for an in-place change, which always notifies.
#define KESTRAVA_EDITOR_PROPERTIES(X)                                                                                  \
    X(script, Script, DemoScript, document_.script, value, script, nullptr)                                            \
    X(settings, Settings, VudovaSettings, document_.settings, value, none, nullptr)                                    \
    X(exportSettings, ExportSettings, ExportSettings, document_.exportSettings, value, none, nullptr)                  \
    X(prompt, Prompt, QString, document_.prompt, text, none, nullptr)                                                  \
    X(regions, Regions, ZoomRegions, document_.regions, value, none, nullptr)                                          \
    X(recording, Recording, std::optional<Recording>, document_.recording, value, recording, nullptr)                  \
    X(voice, Voice, VoiceClips, document_.voice, value, none, nullptr)                                                 \
    X(music, MusicTrack, std::optional<MusicTrack>, document_.music, value, none, nullptr)                             \
    X(stepStatus, StepStatus, StepStatuses, document_.stepStatus, value, none, nullptr)                                \
    X(intent, Intent, VideoIntent, document_.intent, value, none, nullptr)                                             \
    X(language, Language, VideoLanguage, document_.language, value, none, nullptr)                                     \
    X(urlText, UrlText, QString, page_.urlText, text, none, nullptr)                                                   \
    X(loadState, LoadState, PageLoadState, page_.loadState, value, none, nullptr)                                      \
    X(needsPageLoad, NeedsPageLoad, bool, page_.needsPageLoad, value, none, nullptr)                                   \
    X(requestAddressFocus, RequestAddressFocus, int, page_.requestAddressFocus, value, none, nullptr)                  \
    X(overview, Overview, std::optional<PageOverview>, page_.overview, never, none, nullptr)                           \
    X(liveEvents, LiveEvents, InteractionEvents, page_.liveEvents, value, none, nullptr)                               \
    X(documentID, DocumentID, QUuid, file_.documentID, value, none, nullptr)                                           \
    X(fileURL, FileURL, std::optional<QUrl>, file_.fileURL, value, none, nullptr)                                      \
    X(savedProject, SavedProject, std::optional<ProjectFile>, file_.savedProject, never, none, nullptr)                \
    X(fileStatus, FileStatus, std::optional<QString>, file_.fileStatus, text, none, nullptr)                           \
    X(fileError, FileError, std::optional<QString>, file_.fileError, text, none, nullptr)                              \
    X(exportState, ExportState, ExportState, file_.exportState, value, none, nullptr)                                  \
    X(savedFormat, SavedFormat, ExportSettings::Format, file_.savedFormat, value, none, nullptr)                       \
    X(savedMarked, SavedMarked, bool, file_.savedMarked, value, none, nullptr)                                         \
    X(saveID, SaveID, QUuid, file_.saveID, value, none, nullptr)                                                       \
    X(plannerSource, PlannerSource, PlannerSource, ai_.plannerSource, value, storedChoice, "planner.source")           \
    X(chosenModels, ChosenModels, ChosenModels, ai_.chosenModels, value, storedChoice, "planner.models")               \
    X(showPlannerSettings, ShowPlannerSettings, bool, ai_.showPlannerSettings, value, none, nullptr)                   \
    X(planState, PlanState, PlanState, ai_.planState, value, none, nullptr)                                            \
    X(progressLabel, ProgressLabel, std::optional<QString>, ai_.progressLabel, text, none, nullptr)                    \
    X(revisionPrompt, RevisionPrompt, QString, ai_.revisionPrompt, text, none, nullptr)                                \
    X(revisionNotice, RevisionNotice, std::optional<QString>, ai_.revisionNotice, text, none, nullptr)                 \
    X(revisionActive, RevisionActive, bool, ai_.revisionActive, value, none, nullptr)                                  \
    X(effectPrompt, EffectPrompt, QString, ai_.effectPrompt, text, none, nullptr)                                      \
    X(effectNotice, EffectNotice, std::optional<QString>, ai_.effectNotice, text, none, nullptr)                       \
    X(beforeEffects, BeforeEffects, EffectBackups, ai_.beforeEffects, value, none, nullptr)                            \
    X(directingShots, DirectingShots, bool, ai_.directingShots, value, none, nullptr)                                  \
    X(directorIssue, DirectorIssue, std::optional<QString>, ai_.directorIssue, text, none, nullptr)                    \
    X(videoNotice, VideoNotice, std::optional<QString>, ai_.videoNotice, text, none, nullptr)                          \
    X(retryVideo, RetryVideo, bool, ai_.retryVideo, value, none, nullptr)                                              \
    X(lastAttempt, LastAttempt, std::optional<QString>, ai_.lastAttempt, text, none, nullptr)                          \
    X(autoVoice, AutoVoice, bool, voice_.autoVoice, value, storedChoice, "voice.automatic")                            \
    X(voiceID, VoiceID, QString, voice_.voiceID, text, storedChoice, "voice.id")                                       \
    X(voiceModel, VoiceModel, QString, voice_.voiceModel, text, storedChoice, "voice.model")                           \
    X(voiceModels, VoiceModels, AIModels, voice_.voiceModels, value, none, nullptr)                                    \
    X(voiceModelNotice, VoiceModelNotice, std::optional<QString>, voice_.voiceModelNotice, text, none, nullptr)        \
    X(voiceLoad, VoiceLoad, QUuid, voice_.voiceLoad, value, none, nullptr)                                             \
    X(voices, Voices, Voices, voice_.voices, value, none, nullptr)                                                     \
    X(voiceListState, VoiceListState, VoiceListState, voice_.voiceListState, value, none, nullptr)                     \
    X(voiceState, VoiceState, VoiceState, voice_.voiceState, value, none, nullptr)                                     \
    X(hasVoiceKey, HasVoiceKey, bool, voice_.hasVoiceKey, value, none, nullptr)                                        \
    X(musicBrief, MusicBrief, MusicBrief, music_.musicBrief, value, none, nullptr)                                     \
    X(musicOperation, MusicOperation, std::optional<MusicOperation>, music_.musicOperation, value, none, nullptr)      \
    X(musicIssue, MusicIssue, std::optional<QString>, music_.musicIssue, text, none, nullptr)                          \
    X(mode, Mode, EditorMode, playback_.mode, value, none, nullptr)                                                    \
    X(playhead, Playhead, double, playback_.playhead, value, playhead, nullptr)                                        \
    X(isPlaying, IsPlaying, bool, playback_.isPlaying, value, none, nullptr)                                           \
    X(loops, Loops, bool, playback_.loops, value, none, nullptr)                                                       \
    X(timelineZoom, TimelineZoom, double, playback_.timelineZoom, value, none, nullptr)                                \
    X(player, Player, std::shared_ptr<MoviePlayer>, playback_.player, value, none, nullptr)                            \
    X(thumbnails, Thumbnails, Thumbnails, playback_.thumbnails, images, none, nullptr)                                 \
    X(strips, Strips, Filmstrips, playback_.strips, images, none, nullptr)                                             \
    X(preparingAudio, PreparingAudio, bool, playback_.preparingAudio, value, none, nullptr)                            \
    X(selectedStepID, SelectedStepID, std::optional<QUuid>, panels_.selectedStepID, value, none, nullptr)              \
    X(editingStepID, EditingStepID, std::optional<QUuid>, panels_.editingStepID, value, none, nullptr)                 \
    X(activeEffectID, ActiveEffectID, std::optional<QUuid>, panels_.activeEffectID, value, none, nullptr)              \
    X(framingRegionID, FramingRegionID, std::optional<QUuid>, panels_.framingRegionID, value, none, nullptr)           \
    X(showEffects, ShowEffects, bool, panels_.showEffects, value, none, nullptr)                                       \
    X(showSceneInspector, ShowSceneInspector, bool, panels_.showSceneInspector, value, none, nullptr)                  \
    X(showExport, ShowExport, bool, panels_.showExport, value, none, nullptr)                                          \
    X(showVoiceSettings, ShowVoiceSettings, bool, panels_.showVoiceSettings, value, none, nullptr)                     \
    X(showMusic, ShowMusic, bool, panels_.showMusic, value, none, nullptr)                                             \
    X(showMotion, ShowMotion, bool, panels_.showMotion, value, showMotion, nullptr)                                    \
    X(showNewVideo, ShowNewVideo, bool, panels_.showNewVideo, value, none, nullptr)                                    \
    X(showAccount, ShowAccount, bool, panels_.showAccount, value, none, nullptr)                                       \
    X(focusMode, FocusMode, bool, panels_.focusMode, value, none, nullptr)                                             \
    X(inspectorOpen, InspectorOpen, bool, panels_.inspectorOpen, value, inspectorOpen, nullptr)                        \
    X(tracksOpen, TracksOpen, bool, panels_.tracksOpen, value, none, nullptr)                                          \
    X(graphite, Graphite, bool, panels_.graphite, value, storedChoice, "vudova.graphite")                              \
    X(motionCollection, MotionCollection, std::optional<FilmGoal>, panels_.motionCollection, value, none, nullptr)     \
    X(runState, RunState, RunState, run_.runState, value, none, nullptr)                                               \
    X(renderingCut, RenderingCut, bool, run_.renderingCut, value, none, nullptr)                                       \
    X(draft, Draft, std::optional<FirstCut>, run_.draft, never, none, nullptr)                                         \
    X(didStartEditing, DidStartEditing, bool, launch_.didStartEditing, value, none, nullptr)                           \
    X(startAutomatically, StartAutomatically, bool, launch_.startAutomatically, value, none, nullptr)                  \
    X(launchMusic, LaunchMusic, std::optional<MusicBrief>, launch_.launchMusic, value, none, nullptr)                  \
    X(launchFilm, LaunchFilm, FilmChoice, launch_.launchFilm, value, none, nullptr)                                    \
    X(launchWalkthrough, LaunchWalkthrough, std::optional<WalkthroughLaunch>, launch_.launchWalkthrough, never, none,  \
        nullptr)                                                                                                       \
    X(walkthrough, Walkthrough, std::shared_ptr<WalkthroughSession>, walkthrough_.walkthrough, never, session,         \
        nullptr)                                                                                                       \
    X(walkthroughNotes, WalkthroughNotes, std::shared_ptr<WalkthroughReview>, walkthrough_.walkthroughNotes, never,    \
        review, nullptr)                                                                                               \
    X(showsWalkthroughNotes, ShowsWalkthroughNotes, bool, walkthrough_.showsWalkthroughNotes, value, none, nullptr)    \
    X(beforeCapture, BeforeCapture, std::optional<Revision>, undo_.beforeCapture, never, none, nullptr)

// One value per observed property, in table order.
enum class EditorProperty {
#define KESTRAVA_PROPERTY_ID(name, Name, Type, field, equality, observer, key) name,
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
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const QImage& x, const QImage& y) { return samePicture(x, y); });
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
