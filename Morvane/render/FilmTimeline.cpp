/*
 * Turns a script, its clicks and its music accents into a plan of film times, then answers
 * questions about single instants of that plan. The builder fills the cuts first because shots,
 * landings, titles, hero and opening are all derived from them. It settles the opening last, since
 * that must end before the hero time. Scene i spans cuts[i] to cuts[i + 1], so cuts has one entry
 * more than the lists kept per scene. The lookups change nothing and expect a plan with at least
 * one scene.
 */
#include "render/FilmTimeline.h"

#include "render/Easing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// A step qualifies for a title only if it lasts 1.05 to 5.2 seconds, has no effects and carries a
// caption that is not blank.
bool canTitle(const DemoStep& step, const FilmStyle& style, bool captions)
{
    return captions && style.usesTitles() && step.duration >= 1.05 && step.duration <= 5.2 && step.effects.empty()
        && step.caption && !step.caption->trimmed().isEmpty();
}

} // namespace

std::optional<FilmTimeline> FilmTimeline::make(const std::optional<FilmStyle>& style, const DemoScript& script,
    const std::vector<InteractionEvent>& events, bool captions, const std::vector<double>& accents)
{
    if (!style || !style->enabled || !style->valid() || script.steps.empty())
        return std::nullopt;
    const std::vector<DemoStep>& steps = script.steps;
    double total = 0;
    for (const DemoStep& step : steps)
        total += step.duration;
    // Written as a negation so that a NaN total is turned away along with zero and negative ones.
    if (!(total > 0))
        return std::nullopt;

    FilmTimeline film;
    film.style = *style;
    film.cuts = script.startTimes();
    film.cuts.push_back(total);
    // Clicks keep the order of the events. Later code takes the front as the first click and the
    // back as the last, so it relies on events sorted by time.
    for (const InteractionEvent& event : events)
        if (event.clicked)
            film.contacts.push_back(event.timestamp);

    const DirectedCut* direction = style->direction && style->direction->enabled ? &*style->direction : nullptr;

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double a = film.cuts[i], b = film.cuts[i + 1];
        const DemoStep& step = steps[i];
        std::optional<ShotPlan> shot;
        if (direction) {
            if (const auto found = direction->shots.find(step.id); found != direction->shots.end())
                shot = found->second;
        }
        // The range is half open, so a click exactly on a cut counts for the scene that starts
        // there, not for the one that ends.
        const bool clicked
            = std::any_of(film.contacts.begin(), film.contacts.end(), [&](double c) { return a <= c && c < b; });
        if (shot) {
            // Resetting to caption makes title() return nothing for this scene, which leaves the
            // ordinary caption in place.
            if (!canTitle(step, *style, captions) || clicked)
                shot->title = ShotPlan::Title::caption;
            // A headline is tied to the caption it was written for. Once the two differ it is
            // cleared, and an empty headline makes drawFilmTitle show the current caption.
            if (shot->originalCaption && (!step.caption || *step.caption != *shot->originalCaption))
                shot->headline.clear();
            if (!step.effects.empty() || clicked)
                shot->framing = ShotPlan::Framing::natural;
            if (i == 0) {
                // Nothing precedes the first scene, so it has nothing to move from. The check
                // below reads the previous shot after its own adjustment, so whips on scenes 1, 2
                // and 3 become whip, cut, whip.
                shot->transition = ShotPlan::Transition::cut;
            } else if (film.shots.back() && film.shots.back()->transition == ShotPlan::Transition::whip
                && shot->transition == ShotPlan::Transition::whip) {
                shot->transition = ShotPlan::Transition::cut;
            }
        }
        const double target = a + step.duration * (shot ? shot->at : 0.5);
        std::vector<double> candidates;
        if (shot)
            for (double c : accents)
                if (a <= c && c < b)
                    candidates.push_back(c);
        // An accent may pull the landing by 18% of the scene, at most 0.24 s: a 1 s scene allows
        // 0.18 s, a 2 s scene 0.24 s. Among accents within reach the nearest wins, and on a tie
        // the one listed first.
        const double tolerance = 0.18 * step.duration < 0.24 ? 0.18 * step.duration : 0.24;
        std::optional<double> sync;
        for (double c : candidates)
            if (std::abs(c - target) <= tolerance && (!sync || std::abs(c - target) < std::abs(*sync - target)))
                sync = c;
        double titleStart = a;
        for (double c : candidates)
            if (c - a <= 0.16) {
                titleStart = c;
                break;
            }
        film.shots.push_back(shot);
        film.landings.push_back(sync ? *sync : target);
        film.syncPoints.push_back(sync);
        film.titleStarts.push_back(titleStart);
    }

    const double firstContact = film.contacts.empty() ? infinity : film.contacts.front();
    film.hasOpeningTitle = canTitle(steps.front(), *style, captions) && steps.front().duration <= firstContact;
    const double lastContact = film.contacts.empty() ? -1 : film.contacts.back();
    film.hasClosingTitle = !script.capture && steps.size() >= 3 && steps.back().action.is<StepAction::Wait>()
        && canTitle(steps.back(), *style, captions) && lastContact < total - steps.back().duration;

    // The hero scene.
    std::optional<QUuid> directedHero;
    // A hero position set in the style outranks the director's hero, so the style's own hero step
    // is then used.
    if (!style->heroPosition && direction && !direction->hero.isNull())
        directedHero = direction->hero;
    const std::optional<QUuid> wanted = directedHero ? directedHero : style->hero;
    std::optional<std::size_t> hero;
    if (wanted) {
        const auto found = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == *wanted; });
        if (found != steps.end())
            hero = std::size_t(found - steps.begin());
    }
    const bool heroByID = hero.has_value();
    // Reached with no hero named, or with one whose step is no longer in the script. The order is
    // the scene of the last click, then the last zoom, then the last scene.
    if (!hero) {
        if (!film.contacts.empty()) {
            const double last = film.contacts.back();
            for (std::size_t j = 0; j < steps.size() && !hero; ++j)
                if (film.cuts[j] <= last && last < film.cuts[j + 1])
                    hero = j;
        }
        if (!hero) {
            for (std::size_t j = steps.size(); j-- > 0 && !hero;)
                if (steps[j].action.is<StepAction::Zoom>())
                    hero = j;
        }
        if (!hero)
            hero = steps.size() - 1;
    }
    const std::size_t h = *hero;
    film.heroStep = steps[h].id;

    const double a = film.cuts[h], d = steps[h].duration;
    std::optional<double> latest;
    for (double c : film.contacts)
        if (a <= c && c < a + d)
            latest = latest ? std::max(*latest, c) : c;
    const double base = latest ? *latest + 0.53 : a + 0.68 * d;
    double candidate = base;
    if (heroByID && directedHero)
        candidate = film.landings[h];
    else if (heroByID && style->heroPosition)
        candidate = a + *style->heroPosition * d;
    // Keeps the hero inside its scene and a little short of the next cut. For a scene from 4 s to
    // 6 s with a click at 5.8 s, the base is 6.33 s and the result 5.94 s.
    film.heroTime = std::max(a, std::min(candidate, a + d - std::min(0.1 * d, 0.06)));

    // With a 3 s first scene, a 10 s total and a first click at 1.5 s, the limits are 2.46, 1.55,
    // 1.24 and 1.38, giving 1.24 s. A click at 0.4 s leaves 0.28 s, under the 0.38 s minimum, so
    // there is no opening.
    double o = std::min({0.82 * steps.front().duration, 0.155 * total, 1.24});
    if (!film.contacts.empty())
        o = std::min(o, film.contacts.front() - 0.12);
    film.opening = style->openOnResult && o >= 0.38 && o + 0.1 < film.heroTime ? o : 0;
    return film;
}

int FilmTimeline::sceneAt(double t) const
{
    const int last = int(cuts.size()) - 2;
    int shot = 0;
    // The scan runs on to the last match, so where a scene of zero length shares its start with
    // the next one, the later scene wins.
    for (int i = 1; i <= last; ++i)
        if (cuts[std::size_t(i)] <= t)
            shot = i;
    return std::max(0, std::min(shot, last));
}

FilmTimeline::Moment FilmTimeline::moment(double t) const
{
    Moment m;
    const double end = total();
    m.time = std::min(std::max(t, 0.0), end);
    m.shot = sceneAt(m.time);
    const auto at = std::size_t(m.shot);
    m.sinceCut = m.time - cuts[at];
    m.untilCut = cuts[at + 1] - m.time;
    m.progress = end > 0 ? m.time / end : 0;
    // The floor of 0.01 avoids dividing by zero in a scene without length.
    m.shotProgress = m.sinceCut / std::max(m.sinceCut + m.untilCut, 0.01);
    if (opening > 0) {
        const double ramp = style.filmTemplate == FilmTemplate::contrast ? std::min(0.5 * opening, 0.44)
                                                                         : std::min(0.28 * opening, 0.17);
        m.openingRamp = smootherstep((opening - m.time) / ramp);
    }
    double nearest = infinity;
    for (double c : contacts)
        nearest = std::min(nearest, std::abs(c - m.time));
    m.contactPulse = 1 - smootherstep(nearest / 0.49);
    // The argument turns positive only beyond 0.24 s from a click and reaches 1 at 0.76 s. A film
    // without clicks gets a constant 1.
    m.contactReach = contacts.empty() ? 1 : 1 - smootherstep((nearest - 0.24) / 0.52);
    m.heroProximity = 1 - smootherstep(std::abs(m.time - heroTime) / 1.14);
    return m;
}

std::map<int, double> FilmTimeline::plateTimes() const
{
    std::map<int, double> plates;
    if (opening > 0)
        plates[1] = heroTime;
    const FilmTemplate film = style.filmTemplate;
    if (film == FilmTemplate::rush || film == FilmTemplate::carousel || film == FilmTemplate::stack
        || film == FilmTemplate::gallery) {
        // Plate 2 comes from the second scene, or from the first when it is the only one. With
        // cuts 0, 2, 5, 9 plate 2 is at 3.56 s and plate 3 at 7.56 s.
        const std::size_t n = cuts.size(), k = std::min<std::size_t>(n, 3);
        plates[2] = cuts[k - 2] + 0.52 * (cuts[k - 1] - cuts[k - 2]);
        plates[3] = cuts[n - 1] - 0.36 * (cuts[n - 1] - cuts[n - 2]);
    }
    return plates;
}

FilmTemplate FilmTimeline::templateAt(int shot) const
{
    const auto& plan = shots[std::size_t(shot)];
    if (!plan || plan->camera == ShotPlan::Camera::inherit)
        return style.filmTemplate;
    // Every camera but `inherit` is named like a template.
    const auto name = jsonName(plan->camera);
    // The two enums are matched by their JSON names, so a camera name without an equal template
    // name falls through to the style's template.
    for (const auto& [film, filmName] : JsonEnumNames<FilmTemplate>::names)
        if (filmName == name)
            return film;
    return style.filmTemplate;
}

} // namespace kestrava
