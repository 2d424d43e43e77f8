/*
 * Turns a planner's ordered list of shots into a cut keyed by step id, and stores or checks such
 * cuts. The raw answer addresses scenes by 1-based position; resolve() first proves that the
 * positions match the steps, then adjusts every shot and files it under its step's id. Reading
 * from JSON does not run valid(), so a loaded cut still has to be checked.
 */
#include "model/DirectedCut.h"

#include "model/PlannerError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

// The hero must be a key of the map, so a cut whose hero step has no shot is rejected even when
// the shots themselves are fine.
bool DirectedCut::valid() const
{
    if (shots.empty() || shots.size() > maxShots || !shots.contains(hero))
        return false;
    for (const auto& [id, shot] : shots)
        if (!shot.valid())
            return false;
    return true;
}

DirectedCut DirectedCut::fromJson(const JsonReader& in)
{
    DirectedCut cut;
    cut.shots = in.get<std::map<QUuid, ShotPlan>>("shots");
    cut.hero = in.get<QUuid>("hero");
    cut.enabled = in.get<bool>("enabled");
    return cut;
}

Json DirectedCut::toJson() const
{
    Json out = Json::object();
    putJson(out, "shots", shots);
    putJson(out, "hero", hero);
    putJson(out, "enabled", enabled);
    return out;
}

DirectedCut::Response DirectedCut::Response::fromJson(const JsonReader& in)
{
    Response response;
    response.shots = in.get<std::vector<ShotPlan>>("shots");
    response.hero = in.get<int>("hero");
    return response;
}

Json DirectedCut::Response::toJson() const
{
    Json out = Json::object();
    putJson(out, "shots", shots);
    putJson(out, "hero", hero);
    return out;
}

DirectedCut DirectedCut::Response::resolve(
    const std::vector<DemoStep>& steps, bool pinned, const std::set<int>& repeated) const
{
    const auto incomplete
        = [] { return PlannerError::invalidPlan(u"The director didn\u2019t return a valid shot for every scene."_s); };
    const auto count = static_cast<int>(steps.size());
    if (shots.size() != steps.size() || count < 1 || count > static_cast<int>(maxShots) || hero < 1 || hero > count)
        throw incomplete();
    // The result is a map keyed by id, so two steps sharing an id would leave one shot for both.
    std::set<QUuid> ids;
    for (const auto& step : steps)
        if (!ids.insert(step.id).second)
            throw incomplete();
    for (int i = 0; i < count; ++i)
        if (shots[i].index != i + 1)
            throw incomplete();

    DirectedCut cut;
    for (int i = 0; i < count; ++i) {
        const DemoStep& step = steps[i];
        ShotPlan shot = shots[i];
        // Moves only in-range times away from the edges: 0.02 becomes 0.1 and 0.97 becomes 0.9.
        // Values outside 0...1 stay as they are, so that valid() judges what the planner really
        // sent.
        if (shot.at >= 0 && shot.at <= 1)
            shot.at = std::clamp(shot.at, 0.1, 0.9);
        if (!shot.valid())
            throw PlannerError::invalidPlan(
                u"Scene "_s + QString::number(shot.index) + u" returned unusable framing or title values."_s);
        // Pinning is tested first, so a pinned scene never gets the close framing given to
        // repeated views.
        if (pinned) {
            shot.camera = ShotPlan::Camera::inherit;
            shot.framing = ShotPlan::Framing::natural;
        } else if (repeated.contains(shot.index) && (!shot.framing || *shot.framing == ShotPlan::Framing::natural)
            && shot.strength >= 0.25 && shot.camera != ShotPlan::Camera::wide && shot.camera != ShotPlan::Camera::follow
            && step.effects.empty()) {
            shot.framing = ShotPlan::Framing::detail;
        }
        shot.originalCaption = step.caption;
        if (shot.index == 1)
            shot.transition = ShotPlan::Transition::cut;
        if (shot.title == ShotPlan::Title::caption)
            shot.headline.clear();
        cut.shots.insert_or_assign(step.id, std::move(shot));
    }
    // The hero number is 1-based: hero 3 is steps[2].
    cut.hero = steps[hero - 1].id;
    cut.enabled = true;
    return cut;
}

} // namespace kestrava
