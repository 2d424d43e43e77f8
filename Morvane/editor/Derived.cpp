/*
 * Answers questions about the editor by computing them from the model's current state, so no
 * separate copies have to be kept in step. Editing, export, playback and planner requests build on
 * these answers: scriptLocked() is the shared gate for edits, voiceCues() feeds both the preview
 * and the draft check, and plannerConfig() gathers what a request needs. Apart from
 * setPlannerModel(), the methods are const.
 */
#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "capture/RecordingRun.h"
#include "model/StoredKeys.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace kestrava {

namespace {

QString sourceKey(PlannerSource source)
{
    // The view need not end in a null character, so its length is passed along.
    const std::string_view name = jsonName(source);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

// True while any long operation is under way that an edit could disturb. A new operation of that
// kind needs its own condition here, since callers such as applyEffectPrompt() and makeVideo()
// rely on this check alone.
bool VudovaModel::scriptLocked() const
{
    if (music_.musicOperation || walkthrough_.walkthrough)
        return true;
    if (walkthrough_.walkthroughNotes && walkthrough_.walkthroughNotes->transcribing())
        return true;
    if (file_.fileStatus || ai_.progressLabel)
        return true;
    return voice_.voiceState.kind == VoiceState::Kind::generating || run_.runState.kind == RunState::Kind::running
        || ai_.planState.kind == PlanState::Kind::planning || ai_.planState.kind == PlanState::Kind::editingEffects
        || file_.exportState.kind == ExportState::Kind::exporting;
}

bool VudovaModel::isRunning() const
{
    return run_.runState.kind == RunState::Kind::running;
}

bool VudovaModel::isGeneratingVoice() const
{
    return voice_.voiceState.kind == VoiceState::Kind::generating;
}

bool VudovaModel::musicBusy() const
{
    return music_.musicOperation.has_value();
}

bool VudovaModel::canExport() const
{
    return document_.recording && !scriptLocked() && !isGeneratingVoice();
}

// A disabled film stays in the settings but is reported as none.
std::optional<FilmStyle> VudovaModel::activeFilm() const
{
    const auto& film = document_.settings.film;
    return film && film->enabled ? film : std::nullopt;
}

bool VudovaModel::showWatermark() const
{
    return document_.settings.watermark;
}

// Music that is switched off or at volume 0 counts as none, although the document keeps the track.
std::optional<MusicTrack> VudovaModel::activeMusic() const
{
    const auto& music = document_.music;
    return music && music->info.enabled && music->info.volume > 0 ? music : std::nullopt;
}

std::shared_ptr<WalkthroughReview> VudovaModel::walkthroughReview() const
{
    return walkthrough_.showsWalkthroughNotes ? walkthrough_.walkthroughNotes : nullptr;
}

double VudovaModel::duration() const
{
    const auto& steps = document_.script.steps;
    const double total
        = std::accumulate(steps.begin(), steps.end(), 0.0, [](double sum, const DemoStep& step) { return sum + step.duration; });
    // The floor keeps the length above zero: no steps give 0.1, while steps of 2.5 and 1.5 seconds
    // give 4.
    return total > 0.1 ? total : 0.1;
}

int VudovaModel::failedStepCount() const
{
    const auto& statuses = document_.stepStatus;
    return int(std::count_if(statuses.begin(), statuses.end(),
        [](const auto& entry) { return entry.second.kind == StepStatus::Kind::failed; }));
}

bool VudovaModel::addressChanged() const
{
    // Blanks around the typed address are ignored, but it must otherwise match the encoded form
    // exactly.
    return page_.urlText.trimmed() != document_.script.url.toString(QUrl::FullyEncoded);
}

// The setting is not enough: the current recording must also have a microphone track.
bool VudovaModel::usingMic() const
{
    return document_.settings.useMicrophone && document_.recording && document_.recording->microphone;
}

bool VudovaModel::recordingAspectMismatch() const
{
    if (!document_.recording)
        return false;
    const QSizeF page = RecordingRun::viewport(document_.script.aspectRatio);
    const QSizeF recorded = document_.recording->viewport;
    return recorded.width() != page.width() || recorded.height() != page.height();
}

// The first source that applies wins: the file's name, the captured window, the sample page, then
// the host. A file called "tour.v2.ext" gives "tour.v2", as only the last suffix is dropped.
QString VudovaModel::title() const
{
    if (file_.fileURL)
        return QFileInfo(file_.fileURL->path()).completeBaseName();
    const DemoScript& script = document_.script;
    if (script.capture)
        return script.capture->name;
    if (script.url == AppInfo::sampleURL())
        return QStringLiteral("Velmora");
    const QString host = script.url.host();
    return host.isEmpty() ? QStringLiteral("Untitled video") : host;
}

std::vector<VoiceCue> VudovaModel::voiceCues() const
{
    // Recorded speech replaces the generated voice, so the two are never placed together.
    if (!document_.settings.voiceEnabled || usingMic())
        return {};
    std::vector<VoiceCue> cues;
    for (const VoiceTiming::Placed& placed : VoiceTiming::placed(currentVoice(), document_.script))
        cues.push_back({placed.clip.url, placed.start, placed.end, placed.clip.media});
    return cues;
}

// Gives the finished draft only while everything it was made from is unchanged; a single
// difference returns nothing. A new input that affects the picture or sound must be compared here
// too, or an outdated draft would be offered.
std::optional<QUrl> VudovaModel::firstCutURL() const
{
    const auto& draft = run_.draft;
    if (!draft || !document_.recording || !(draft->recording == *document_.recording))
        return std::nullopt;
    if (!(draft->script == document_.script) || !(draft->settings == document_.settings)
        || draft->regions != document_.regions || draft->voice != voiceCues())
        return std::nullopt;
    // Compares audible music, so adding a track at volume 0 to a draft made without music keeps
    // the draft valid.
    if (draft->music != activeMusic() || draft->watermark != document_.settings.watermark)
        return std::nullopt;
    return draft->url;
}

// The order sets the priority: a missing key hides everything else, and a failed attempt is
// offered again before an unset voice is mentioned.
QString VudovaModel::voiceCTA() const
{
    if (!voice_.hasVoiceKey)
        return QStringLiteral("Connect ElevenLabs");
    if (voice_.voiceState.kind == VoiceState::Kind::failed)
        return QStringLiteral("Retry voiceover");
    if (voice_.voiceID.isEmpty() || voice_.voiceModel.isEmpty())
        return QStringLiteral("Choose voice");
    return QStringLiteral("Generate voice");
}

QString VudovaModel::plannerModel() const
{
    const PlannerSource source = ai_.plannerSource;
    const auto chosen = ai_.chosenModels.find(sourceKey(source));
    // The field keeps the id as typed; requests use it without the blanks around it.
    const QString id = chosen == ai_.chosenModels.end() ? QString() : chosen->second.trimmed();
    if (source == PlannerSource::kestrava) {
        // The presets stand in when the account has no list. A list that is present but empty is
        // kept and yields an empty ID.
        const std::vector<AIModel> offered = license().offeredModels().value_or(plannerPresets(source));
        const bool offeredChosen
            = std::any_of(offered.begin(), offered.end(), [&](const AIModel& model) { return model.id == id; });
        // A chosen model that is no longer offered falls back to the first one offered. Other
        // planners accept any non-blank ID.
        if (offeredChosen)
            return id;
        return offered.empty() ? QString() : offered.front().id;
    }
    if (!id.isEmpty())
        return id;
    const std::vector<AIModel> presets = plannerPresets(source);
    return presets.empty() ? QString() : presets.front().id;
}

// The choice is stored per planner, so switching planners keeps each one's model. A blank ID
// brings back the default in plannerModel().
void VudovaModel::setPlannerModel(const QString& id)
{
    const Batch batch(*this);
    const QString key = sourceKey(ai_.plannerSource);
    editChosenModels([&](ChosenModels& models) { models[key] = id.trimmed(); });
}

PlannerConfig VudovaModel::plannerConfig() const
{
    // The key stays empty for the built-in planner; for the others it may be missing too, so
    // callers check it before a request.
    PlannerConfig config{ai_.plannerSource, plannerModel(), std::nullopt};
    if (config.source == PlannerSource::kestrava)
        config.key = license().token();
    else if (config.source != PlannerSource::builtIn)
        config.key = StoredKeys::known(plannerAccount(config.source));
    return config;
}

} // namespace kestrava
