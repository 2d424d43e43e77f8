/*
 * Turns the chosen mood, the user's own words and an optional film goal into a text prompt, and a
 * video's duration into a music length. The prompt is a fixed opening, a style text and a closing,
 * with a goal sentence in between for preset moods. The inputs can also be written to JSON and
 * read back.
 */
#include "model/MusicBrief.h"

#include "base/Text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

QString styleText(const MusicBrief& brief)
{
    switch (brief.mood) {
    case MusicMood::pulse:
        return u"Minimal electronic groove, rounded synth bass, soft syncopated ticks and muted analog plucks. "
               u"Confident 110 BPM."_s;
    case MusicMood::keys:
        return u"Warm felt piano, soft brushed percussion, restrained upright bass. Intimate, optimistic, 92 BPM."_s;
    case MusicMood::lift:
        return u"Upbeat indie pop groove, dry drums and bright clean guitar, subtle hand percussion, 118 BPM."_s;
    case MusicMood::ambient:
        return u"Wide airy ambient synths, a gentle low pulse and soft glassy textures. Quiet and spacious, 84 BPM."_s;
    case MusicMood::custom:
        // Trimmed before it is cut, so leading blanks use up none of the limit; counting graphemes
        // keeps an accented letter or emoji whole. A description of blanks alone becomes empty,
        // which leaves the brief without a prompt.
        return text::truncatedToGraphemes(text::trimmed(brief.description), MusicBrief::descriptionLimit);
    }
    return {};
}

// One sentence of musical direction per goal, placed between the style and the closing, so it has
// to read as a complete sentence.
QString goalLine(FilmGoal goal)
{
    switch (goal) {
    case FilmGoal::hype:
        return u"A crisp first beat, a rising filter, then a short rhythmic accent on the reveal."_s;
    case FilmGoal::cinematic:
        return u"An intimate opening, gently widening harmonies and a spacious final chord."_s;
    case FilmGoal::founder:
        return u"A warm, human groove with a sparse middle register for a speaking voice."_s;
    case FilmGoal::showcase:
        return u"Build in layers, with an understated new motif halfway through."_s;
    case FilmGoal::walkthrough:
        return u"Light, steady percussion with clear space between notes and a calm ending."_s;
    }
    return {};
}

} // namespace

std::optional<QString> MusicBrief::prompt() const
{
    const QString style = styleText(*this);
    // The preset moods have fixed texts, so among the listed moods only custom can end here.
    if (style.isEmpty())
        return std::nullopt;
    const QString opening = u"Instrumental underscore for a product video. "_s;
    // A custom mood takes this branch even when a goal is set: the goal sentence is left out and
    // the user's words stand alone as the style.
    if (!filmGoal || mood == MusicMood::custom)
        return opening + style
            + u" Start the rhythm immediately. Keep it even and leave space for spoken narration. Subtle "
              u"development, no vocals, no lead solo or dramatic drops. Finish with a clean resolution."_s;
    return opening + style + u" "_s + goalLine(*filmGoal)
        + u" Keep space for speech. No vocals or lead solo. Resolve cleanly."_s;
}

std::int64_t MusicBrief::length(double duration)
{
    // NaN and infinity get the 3 s minimum as well; an infinite duration does not become 60 s.
    if (!std::isfinite(duration) || duration <= 3)
        return 3000;
    // Rounded up so that the music is not shorter than the video below the cap: 12.3456 s gives
    // 12346 ms, while 75 s gives 60000.
    return static_cast<std::int64_t>(std::ceil(std::min(duration, 60.0) * 1000));
}

MusicBrief MusicBrief::fromJson(const JsonReader& in)
{
    MusicBrief brief;
    brief.mood = in.get<MusicMood>("mood");
    // Kept as stored; trimming and the length limit apply only when the prompt is built.
    brief.description = in.get<QString>("description");
    brief.filmGoal = in.optional<FilmGoal>("filmGoal");
    return brief;
}

Json MusicBrief::toJson() const
{
    Json out = Json::object();
    putJson(out, "mood", mood);
    putJson(out, "description", description);
    putJson(out, "filmGoal", filmGoal);
    return out;
}

} // namespace kestrava
