#include "model/DemoScript.h"

#include "model/UrlJson.h"

namespace kestrava {

std::vector<double> DemoScript::startTimes() const
{
    std::vector<double> starts;
    starts.reserve(steps.size());
    double time = 0;
    for (const auto& step : steps) {
        starts.push_back(time);
        time += step.duration;
    }
    return starts;
}

double DemoScript::totalDuration() const
{
    double total = 0;
    for (const auto& step : steps)
        total += step.duration;
    return total;
}

std::optional<QUuid> DemoScript::stepID(double time) const
{
    if (steps.empty())
        return std::nullopt;
    double end = 0;
    for (const auto& step : steps) {
        end += step.duration;
        if (end > time)
            return step.id;
    }
    return steps.back().id;
}

DemoScript DemoScript::fromJson(const JsonReader& in)
{
    DemoScript script;
    script.url = in.get<QUrl>("url");
    script.aspectRatio = in.value("aspectRatio", AspectRatio::landscape);
    script.backdropPreset = in.value("backdropPreset", BackdropPreset::obsidianDark);
    script.steps = in.get<std::vector<DemoStep>>("steps");
    script.capture = in.optional<CaptureSource>("capture");
    return script;
}

Json DemoScript::toJson() const
{
    Json out = Json::object();
    putJson(out, "url", url);
    putJson(out, "aspectRatio", aspectRatio);
    putJson(out, "backdropPreset", backdropPreset);
    putJson(out, "steps", steps);
    putJson(out, "capture", capture);
    return out;
}

} // namespace kestrava
