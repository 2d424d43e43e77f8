/*
 * Composes, imports, adjusts and removes the project's music. Composing and importing each wrap
 * their work in an action for startMusicTask, which runs one at a time and stores the resulting
 * track in the document or the error text in the music issue. The volume and toggle edits change
 * the stored track directly and then bring playback into line. User edits call remember first; the
 * automatic score made by scoreVideo does not.
 */
#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "model/FilmTemplate.h"
#include "model/MusicIssue.h"
#include "platform/audio/AudioPlayer.h"

#include <cmath>

namespace kestrava {

namespace {

constexpr double toggleFade = 0.065;

} // namespace

MusicBrief VudovaModel::briefWithGoal(const MusicBrief& brief) const
{
    // The goal starts out empty, so one left from an earlier film is not carried over. A custom
    // mood goes without any, as does a project with no active film.
    MusicBrief goaled{brief.mood, brief.description, std::nullopt};
    if (brief.mood != MusicMood::custom)
        if (const std::optional<FilmStyle> film = activeFilm())
            goaled.filmGoal = templateGoal(film->filmTemplate);
    return goaled;
}

VudovaModel::MusicAction VudovaModel::composing(const MusicBrief& brief, const QString& key) const
{
    // The duration is read now and captured with the brief, so the running action needs nothing
    // from the model and later script edits do not change the length asked for.
    return [compose = composer_.compose, brief, seconds = duration(), key](std::stop_token token) {
        return compose(brief, seconds, key, std::move(token));
    };
}

QCoro::Task<void> VudovaModel::scoreVideo(MusicBrief brief, std::stop_token token)
{
    Steps steps(*this);
    if (token.stop_requested())
        co_return;
    // The brief with its goal is stored in the model here, whereas composeMusic works on a local
    // copy.
    setMusicBrief(briefWithGoal(brief));
    const std::optional<QString> key = speech_.key ? speech_.key() : std::nullopt;
    if (!key || key->isEmpty()) {
        setMusicIssue(MusicIssue::missingKey().sentence());
        co_return;
    }
    startMusicTask(MusicOperation::composing, true, composing(music_.musicBrief, *key));
    // Failures do not come back through this wait; startMusicTask turns them into the music issue.
    co_await steps(music_.musicTask.finished());
}

void VudovaModel::composeMusic()
{
    const Batch batch(*this);
    if (scriptLocked() || document_.script.steps.empty())
        return;
    const std::optional<QString> key = speech_.key ? speech_.key() : std::nullopt;
    if (!key || key->isEmpty()) {
        setMusicIssue(MusicIssue::missingKey().sentence());
        return;
    }
    const MusicBrief brief = briefWithGoal(music_.musicBrief);
    if (!brief.prompt()) {
        setMusicIssue(MusicIssue::empty().sentence());
        return;
    }
    startMusicTask(MusicOperation::composing, false, composing(brief, *key));
}

void VudovaModel::importMusic(const QUrl& file, MusicImporter importer)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    startMusicTask(MusicOperation::importing, false,
        [importer = std::move(importer), file](std::stop_token token) { return importer(file, std::move(token)); });
}

void VudovaModel::startMusicTask(MusicOperation operation, bool automatic, MusicAction action)
{
    const Batch batch(*this);
    // A set operation acts as the lock: it is taken below before the task starts and released at
    // the task's end, so a second request in between is dropped.
    if (music_.musicOperation)
        return;
    pause();
    setMusicIssue(std::nullopt);
    setMusicOperation(operation);
    music_.musicTask.start([this, automatic, action = std::move(action)](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        try {
            MusicTrack track = co_await steps(action(token));
            // A track that arrives after a cancel is thrown away before the document changes.
            throwIfCancelled(token);
            // Must run before setMusic, both to come ahead of the change and because the title
            // depends on whether a track is there already.
            if (!automatic)
                remember(document_.music ? QStringLiteral("Replace Music") : QStringLiteral("Add Music"));
            // A replacement keeps the mix the user had set: if the old track was at 0.4, the new
            // one is too. The enabled flag is not copied and comes from the new track.
            if (const std::optional<MusicTrack>& previous = document_.music) {
                track.info.volume = previous->info.volume;
                track.info.duck = previous->info.duck;
            }
            setMusic(track);
            if (!automatic) {
                setExportState(ExportState::idle());
                seek(0);
                renderFirstCut();
            }
        } catch (const Cancelled&) {
        } catch (const std::exception& error) {
            // Once a stop was requested, an error is most likely its consequence and is not shown.
            if (!token.stop_requested())
                setMusicIssue(QString::fromUtf8(error.what()));
        }
        // Reached after success, cancel and failure alike; without it no further music task could
        // start.
        setMusicOperation(std::nullopt);
    });
}

float VudovaModel::musicPlayerVolume() const
{
    const std::optional<MusicTrack> active = activeMusic();
    return AppInfo::isolatedSession() || !active ? 0.0f : static_cast<float>(active->info.volume);
}

void VudovaModel::setMusicLevel(double level)
{
    const Batch batch(*this);
    // NaN and infinity yield none and are refused below, while 1.3 is held to 1.0.
    const std::optional<double> held = numbers::bounded(level, 0.0, 1.0);
    if (!document_.music || !held || scriptLocked())
        return;
    level = *held;
    // Compared after clamping, so dragging on past the top at 1.0 does not add another remembered
    // change.
    if (level == document_.music->info.volume)
        return;
    remember(QStringLiteral("Music Volume"), QStringLiteral("music.volume"));
    editMusicTrack([&](std::optional<MusicTrack>& track) { track->info.volume = level; });
    if (playback_.musicPlayer)
        playback_.musicPlayer->setVolume(musicPlayerVolume());
}

void VudovaModel::toggleMusic(bool ducking)
{
    const Batch batch(*this);
    if (scriptLocked() || !document_.music)
        return;
    if (ducking) {
        // Read before pause, so that play is called again only if the movie was running.
        const bool playing = playback_.isPlaying;
        if (playing)
            pause();
        remember(QStringLiteral("Lower Music Under Speech"));
        editMusicTrack([](std::optional<MusicTrack>& track) { track->info.duck = !track->info.duck; });
        if (playing)
            play();
        return;
    }
    remember(QStringLiteral("Toggle Music"));
    editMusicTrack([](std::optional<MusicTrack>& track) { track->info.enabled = !track->info.enabled; });
    // The volume is worked out after the flag has flipped, so the fade heads for the new level.
    if (playback_.musicPlayer)
        playback_.musicPlayer->fadeVolume(musicPlayerVolume(), toggleFade);
}

void VudovaModel::removeMusic()
{
    const Batch batch(*this);
    if (scriptLocked() || !document_.music)
        return;
    pause();
    remember(QStringLiteral("Remove Music"));
    setMusic(std::nullopt);
    setExportState(ExportState::idle());
}

void VudovaModel::dismissMusicIssue()
{
    const Batch batch(*this);
    setMusicIssue(std::nullopt);
}

void VudovaModel::stopMusic()
{
    music_.musicTask.cancel();
}

} // namespace kestrava
