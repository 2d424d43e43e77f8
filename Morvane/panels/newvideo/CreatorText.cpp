#include "panels/newvideo/CreatorText.h"

#include "model/PlannerNames.h"
#include "model/ProjectSetup.h"

namespace kestrava {

ProjectSetup CreatorText::freshSetup()
{
    ProjectSetup setup;
    setup.source = ProjectSetup::Source::website;
    setup.aspect = AspectRatio::landscape;
    setup.backdrop = BackdropPreset::cobalt;
    setup.film = FilmChoice{};
    setup.film.goal = FilmGoal::hype;
    return setup;
}

ProjectSetup CreatorText::sampleSetup()
{
    ProjectSetup setup = freshSetup();
    setup.source = ProjectSetup::Source::sample;
    return setup;
}

bool CreatorText::aiMode(const Facts& facts)
{
    return facts.source != PlannerSource::builtIn && !facts.needsSignIn;
}

bool CreatorText::canSpeak(const Facts& facts)
{
    return facts.hasVoiceKey && !facts.voiceID.isEmpty() && !facts.voiceModel.isEmpty();
}

QString CreatorText::disclosure(const Facts& facts, const FilmChoice& film, bool music)
{
    if (!aiMode(facts))
        return music ? facts.creationHint + QStringLiteral(" Music uses ElevenLabs credits.") : facts.creationHint;
    const QString what = film.allowsFrames(facts.source) ? QStringLiteral("page text and 3 uncropped frames per scene")
                                                         : QStringLiteral("selected page text");
    const bool voice = canSpeak(facts) && facts.autoVoice;
    QString suffix;
    if (voice && music)
        suffix = QStringLiteral(" Voice and music use ElevenLabs credits.");
    else if (voice)
        suffix = QStringLiteral(" Narration uses ElevenLabs credits.");
    else if (music)
        suffix = QStringLiteral(" Music uses ElevenLabs credits.");
    else
        suffix = QStringLiteral(" Includes editable captions.");
    return QStringLiteral("Sends ") + what + QStringLiteral(" to ") + PlannerNames::visualName(facts.source) + u'.'
        + suffix;
}

QString CreatorText::speaker(const Facts& facts, const std::vector<Voice>& voices)
{
    if (!facts.hasVoiceKey)
        return QStringLiteral("Connect ElevenLabs");
    if (!canSpeak(facts))
        return QStringLiteral("Choose voice");
    QString name = QStringLiteral("ElevenLabs");
    for (const Voice& voice : voices)
        if (voice.id == facts.voiceID) {
            name = voice.name;
            break;
        }
    const QStringList pieces = name.split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QStringLiteral("ElevenLabs");
    // Spaces and tabs only, as the name's own line breaks are kept.
    QString first = pieces.front();
    qsizetype start = 0;
    qsizetype end = first.size();
    while (start < end && (first.at(start) == u' ' || first.at(start) == u'\t'))
        ++start;
    while (end > start && (first.at(end - 1) == u' ' || first.at(end - 1) == u'\t'))
        --end;
    return first.mid(start, end - start);
}

QString CreatorText::providerText(const Facts& facts)
{
    return facts.needsSignIn ? QStringLiteral("Local") : PlannerNames::title(facts.source);
}

QString CreatorText::hostedModelName(const QString& id, const std::optional<std::vector<AIModel>>& offered)
{
    const std::vector<AIModel> models = offered ? *offered : plannerPresets(PlannerSource::kestrava);
    for (const AIModel& model : models)
        if (model.id == id)
            return model.name;
    return QStringLiteral("Auto");
}

FilmChoice CreatorText::filmFor(VideoIntent intent, const FilmChoice& previous)
{
    FilmChoice film;
    film.goal = intent == VideoIntent::tour ? FilmGoal::walkthrough : FilmGoal::hype;
    film.frameProvider = previous.frameProvider;
    return film;
}

FilmChoice CreatorText::walkthroughFilm(const ProjectSetup& setup)
{
    if (setup.choseFilm) {
        FilmChoice film = setup.film;
        film.frameProvider = std::nullopt;
        return film;
    }
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    return film;
}

} // namespace kestrava
