/*
 * Lets a model edit an existing script by scene number. `context` describes the steps as JSON with
 * numbers from 1, `parse` reads the answer into lines, `applying` gives the changed steps, and
 * `reframing` the changed zoom regions. The last two belong together: `applying` checks the zoom
 * values but does not store them, and `reframing` relies on that check. The numbers refer to
 * positions, so the steps must keep their order between request and use.
 */
#include "ai/ScriptRevision.h"

#include "ai/ScenarioPlanner.h"
#include "base/Text.h"
#include "model/PlannerError.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// Whitespace runs become single spaces, then the first `limit` characters are kept.
QString collapsed(const QString& text, qsizetype limit)
{
    // `simplified` also strips both ends, so text of nothing but whitespace comes back empty,
    // which `applying` treats as removal.
    return text::truncatedToGraphemes(text.simplified(), limit);
}

// Up to the next tenth; the epsilon keeps 3.0000000000000004 at 3.0.
double tenthCeiling(double seconds)
{
    // 3.21 becomes 32.1, is raised to 33 and gives 3.3, so the reported time does not fall before
    // the end of the voice.
    return std::ceil(seconds * 10 - 1e-9) / 10;
}

double hundredths(double value)
{
    return std::round(value * 100) / 100;
}

PlannerError refused(const char16_t* detail)
{
    return PlannerError::invalidPlan(QString::fromUtf16(detail));
}

} // namespace

ScriptRevision::Line ScriptRevision::Line::fromJson(const JsonReader& in)
{
    Line line;
    line.index = in.get<int>("index");
    // Only the index is required. An absent field stays empty, and for `applying` that means
    // "leave as it is".
    line.caption = in.optional<QString>("caption");
    line.narration = in.optional<QString>("narration");
    line.effects = in.optional<std::vector<StepEffect>>("effects");
    line.duration = in.optional<double>("duration");
    line.zoom = in.optional<double>("zoom");
    return line;
}

Json ScriptRevision::Line::toJson() const
{
    Json out = Json::object();
    putJson(out, "index", index);
    putJson(out, "caption", caption);
    putJson(out, "narration", narration);
    putJson(out, "effects", effects);
    putJson(out, "duration", duration);
    putJson(out, "zoom", zoom);
    return out;
}

ScriptRevision ScriptRevision::fromJson(const JsonReader& in)
{
    return {in.get<std::vector<Line>>("steps")};
}

Json ScriptRevision::toJson() const
{
    Json out = Json::object();
    putJson(out, "steps", steps);
    return out;
}

QString ScriptRevision::context(const std::vector<DemoStep>& steps, const std::optional<QUuid>& selected,
    const std::map<QUuid, VoiceClip>& clips, const std::vector<ZoomRegion>& regions, double defaultScale)
{
    const auto tooLong = [] { return PlannerError::api(u"Try a shorter script for AI edits."_s); };
    if (steps.size() > stepLimit)
        throw tooLong();
    Json entries = Json::array();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DemoStep& step = steps[i];
        Json entry = Json::object();
        entry["index"] = static_cast<int>(i + 1);
        // With no selection the optional is empty and equals no id, so every entry says false.
        entry["selected"] = selected == step.id;
        entry["seconds"] = step.duration;
        entry["caption"] = text::truncatedToGraphemes(step.caption.value_or(QString()), 86).toStdString();
        entry["narration"] = text::truncatedToGraphemes(step.narration.value_or(QString()), 150).toStdString();
        entry["action"] = std::string(jsonName(step.action.kind()));
        // The key is left out for a step without a clip, rather than sent as zero.
        if (const auto clip = clips.find(step.id); clip != clips.end())
            entry["voiceEnd"] = tenthCeiling(clip->second.offset + clip->second.duration);
        const auto region = std::find_if(
            regions.begin(), regions.end(), [&](const ZoomRegion& r) { return r.stepID == step.id; });
        // 1.0 stands for a step without a region; a region without a scale of its own reports the
        // default.
        entry["zoom"] = region == regions.end() ? 1.0 : region->scale.value_or(defaultScale);
        entries.push_back(std::move(entry));
    }
    const QString text = QString::fromStdString(entries.dump());
    // Measured on the finished JSON, so keys and escapes count too. A script within the step limit
    // can still be too long.
    if (text::utf16Length(text) > contextLimit)
        throw tooLong();
    return text;
}

ScriptRevision ScriptRevision::parse(const QString& answer)
{
    const auto span = bracedSpan(answer);
    if (!span)
        throw refused(u"Ask for a specific caption or narration change.");
    try {
        return decodeJson<ScriptRevision>(parseJson(span->toStdString()));
    } catch (const JsonError& error) {
        throw PlannerError::invalidPlan(ScenarioPlanner::describe(error));
    }
}

std::vector<DemoStep> ScriptRevision::applying(const std::vector<DemoStep>& original) const
{
    // All edits go into a copy, so a refusal halfway through leaves the caller's steps as they
    // were.
    std::vector<DemoStep> revised = original;
    std::set<int> used;
    for (const Line& line : steps) {
        // Numbers run from 1 to the step count, and each may appear once. `insert` runs only after
        // the range tests and reports a repeat by returning false.
        if (line.index < 1 || line.index > static_cast<int>(revised.size()) || !used.insert(line.index).second)
            throw refused(u"The scene numbers didn\u2019t match. No changes were made.");
        DemoStep& step = revised[static_cast<std::size_t>(line.index - 1)];
        if (line.caption) {
            const QString caption = collapsed(*line.caption, 92);
            // An empty caption in the answer removes the existing one, while an absent caption
            // never gets here. Narration works the same way.
            step.caption = caption.isEmpty() ? std::nullopt : std::optional(caption);
        }
        if (line.narration) {
            const QString narration = collapsed(*line.narration, 240);
            step.narration = narration.isEmpty() ? std::nullopt : std::optional(narration);
        }
        if (line.duration) {
            // The finite test is needed because NaN compares false with both limits and would pass
            // them.
            if (!std::isfinite(*line.duration) || *line.duration < DemoStep::minDuration
                || *line.duration > DemoStep::maxDuration)
                throw refused(u"Each scene must last between 0.5 and 20 seconds.");
            step.duration = hundredths(*line.duration);
            // A wait step holds its length twice, in the action and in the scene, and both must
            // stay equal.
            if (auto* wait = step.action.as<StepAction::Wait>())
                wait->seconds = step.duration;
        }
        if (line.zoom && (!std::isfinite(*line.zoom) || *line.zoom < 1 || *line.zoom > 4))
            throw refused(u"Zoom must stay between 1\u00d7 and 4\u00d7.");
        if (line.effects) {
            for (StepEffect effect : *line.effects) {
                // New effects are added behind the existing ones. Those beyond the maximum are
                // dropped without an error, so a step that is already full gains none.
                if (step.effects.size() >= DemoStep::maxEffects)
                    break;
                effect.id = QUuid::createUuid();
                step.effects.push_back(std::move(effect));
            }
        }
    }
    // A zoom leaves the steps equal to the original, so without this test an answer that only
    // changes zoom would be refused as no edit.
    const bool zooms = std::any_of(steps.begin(), steps.end(), [](const Line& line) { return line.zoom.has_value(); });
    if (revised == original && !zooms)
        throw refused(u"Try a more specific edit.");
    return revised;
}

std::vector<ZoomRegion> ScriptRevision::reframing(const std::vector<ZoomRegion>& regions, const DemoScript& script) const
{
    std::vector<ZoomRegion> result = regions;
    const std::vector<double> starts = script.startTimes();
    for (const Line& line : steps) {
        // Unlike in `applying`, a number out of range is skipped here and not refused.
        if (!line.zoom || line.index < 1 || line.index > static_cast<int>(script.steps.size()))
            continue;
        const auto position = static_cast<std::size_t>(line.index - 1);
        const DemoStep& step = script.steps[position];
        const auto ofStep = [&](const ZoomRegion& region) { return region.stepID == step.id; };
        // A zoom of 1 means no zoom, so all regions of the step go.
        if (*line.zoom <= 1) {
            std::erase_if(result, ofStep);
            continue;
        }
        if (const auto first = std::find_if(result.begin(), result.end(), ofStep); first != result.end()) {
            // Only the scale of the first region found changes; its times and focus stay as the
            // user has them.
            first->scale = *line.zoom;
            continue;
        }
        ZoomRegion region;
        region.stepID = step.id;
        // A new region covers its whole scene, centred: a start of 2.5 with a duration of 3 ends
        // at 5.5. It is appended at the end, so the result is not sorted by time.
        region.start = starts[position];
        region.end = starts[position] + step.duration;
        region.scale = *line.zoom;
        region.focus = QPointF(0.5, 0.5);
        result.push_back(region);
    }
    return result;
}

} // namespace kestrava
