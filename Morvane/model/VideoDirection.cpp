#include "model/VideoDirection.h"

#include "model/LenientJson.h"

#include <algorithm>

namespace kestrava {

namespace {

std::optional<int> lastWithEvidence(const std::vector<VideoDirection::Scene>& scenes, const QString& evidence)
{
    const auto it = std::find_if(
        scenes.rbegin(), scenes.rend(), [&](const VideoDirection::Scene& scene) { return scene.evidence == evidence; });
    return it == scenes.rend() ? std::nullopt : std::optional<int>(it->index);
}

} // namespace

VideoDirection::Scene VideoDirection::Scene::fromJson(const JsonReader& in)
{
    Scene scene;
    scene.index = in.get<int>("index");
    scene.caption = in.get<QString>("caption");
    scene.narration = in.get<QString>("narration");
    scene.evidence = lenientJson<QString>(in, "evidence");
    return scene;
}

VideoDirection VideoDirection::fromJson(const JsonReader& in)
{
    VideoDirection direction;
    direction.description = in.get<QString>("description");
    direction.opening = in.get<QString>("opening");
    direction.scenes = in.get<std::vector<Scene>>("scenes");
    direction.closing = in.get<QString>("closing");
    direction.filmTemplate = lenientJson<QString>(in, "template");
    direction.visualTicket = lenientJson<QString>(in, "visualTicket");

    const auto stated = lenientJson<int>(in, "proof");
    const auto& scenes = direction.scenes;
    if (stated && std::any_of(scenes.begin(), scenes.end(), [&](const Scene& s) { return s.index == *stated; })) {
        direction.proof = stated;
    } else {
        for (const auto* evidence : {u"result", u"detail", u"setup"}) {
            direction.proof = lastWithEvidence(scenes, QString::fromUtf16(evidence));
            if (direction.proof)
                break;
        }
    }
    return direction;
}

} // namespace kestrava
