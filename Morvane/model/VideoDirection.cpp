/*
 * Turns the script of a page video into timed steps, and gets that script either by decoding JSON
 * or from the page's own headings. Both routes give a VideoDirection, which storyboard() matches
 * against the sections of a PageOverview, sorts by page position, cuts to the number the intent
 * allows and puts between an opening and a closing step. Scenes point at sections by index, so
 * storyboard() needs the same overview the script was written for. The JSON that carries a page to
 * a script writer is built here too.
 */
#include "model/VideoDirection.h"

#include "base/Text.h"
#include "model/LenientJson.h"
#include "model/PlannerError.h"

#include <QLocale>

#include <algorithm>

namespace kestrava {

namespace {

std::optional<int> lastWithEvidence(const std::vector<VideoDirection::Scene>& scenes, const QString& evidence)
{
    // Searches from the back, so the last of several scenes with the same evidence wins; a scene
    // without evidence never matches.
    const auto it = std::find_if(
        scenes.rbegin(), scenes.rend(), [&](const VideoDirection::Scene& scene) { return scene.evidence == evidence; });
    return it == scenes.rend() ? std::nullopt : std::optional<int>(it->index);
}

// The storyboard's constants for one intent.
struct Pacing {
    std::size_t pageScenes;
    // Opening and closing step durations and the closing hold.
    double bookend;
    // Page-scene and fallback step duration.
    double scene;
    // Zoom on sections that are neither actions nor visuals.
    double zoom;
};

Pacing pacing(VideoIntent intent)
{
    switch (intent) {
    case VideoIntent::launch:
        return {3, 2.6, 3.2, 1.28};
    case VideoIntent::shortVideo:
        return {2, 1.8, 2.45, 1.43};
    case VideoIntent::tour:
        return {4, 3.2, 4.65, 1.18};
    }
    // Reached only by a value outside the enum, which is paced like a launch.
    return {3, 2.6, 3.2, 1.28};
}

constexpr double actionZoom = 1.55;
constexpr double visualZoom = 1.12;
constexpr double fallbackZoom = 1.18;

// Whitespace runs collapsed to single spaces, ends trimmed, the first `limit` graphemes kept.
QString collapsed(const QString& text, qsizetype limit)
{
    // Whitespace is collapsed before the cut, so runs of spaces don't use up the limit.
    return text::truncatedToGraphemes(text.simplified(), limit);
}

DemoStep storyStep(StepAction action, const QString& caption, const QString& narration, double duration)
{
    DemoStep step;
    step.action = std::move(action);
    step.caption = caption;
    step.narration = narration;
    step.duration = duration;
    return step;
}

bool sameHeadingText(const QString& a, const QString& b)
{
    // Case is folded by the rules of the default locale, the same for both texts.
    const QLocale locale;
    return locale.toLower(a) == locale.toLower(b);
}

} // namespace

Json VideoDirection::Request::toJson() const
{
    Json out = Json::object();
    putJson(out, "page", page);
    putJson(out, "model", model);
    putJson(out, "intent", intent);
    putJson(out, "language", language);
    putJson(out, "captured", captured);
    putJson(out, "film", film);
    putJson(out, "visual", visual);
    return out;
}

// Unlike Request, this leaves out the model and the visual flag.
Json VideoDirection::Brief::toJson() const
{
    Json out = Json::object();
    putJson(out, "page", page);
    putJson(out, "intent", intent);
    putJson(out, "language", language);
    putJson(out, "captured", captured);
    putJson(out, "film", film);
    return out;
}

VideoDirection::Storyboard VideoDirection::storyboard(const PageOverview& page, VideoIntent intent) const
{
    const Pacing pace = pacing(intent);
    const QString openingLine = collapsed(opening, 60);
    const QString closingLine = collapsed(closing, 60);
    // Checked on the collapsed text, so an opening or description of nothing but whitespace counts
    // as missing.
    if (openingLine.isEmpty() || collapsed(description, 180).isEmpty())
        throw PlannerError::invalidPlan(QStringLiteral("Missing introduction."));

    Storyboard board;
    board.steps.push_back(storyStep(StepAction::Navigate{}, openingLine, openingLine, pace.bookend));

    const auto& sections = page.sections;
    // Points into page.sections and scenes, neither of which changes while the storyboard is
    // built.
    std::vector<std::pair<const PageOverview::Section*, const Scene*>> placed;
    const PageOverview::Section* proofSection = nullptr;
    for (const Scene& scene : scenes) {
        // A scene with an index outside the page or a blank caption is dropped; the others still
        // count.
        if (scene.index < 0 || scene.index >= static_cast<int>(sections.size()) || collapsed(scene.caption, 62).isEmpty())
            continue;
        const auto heading = std::find_if(sections.begin(), sections.end(), [&](const PageOverview::Section& s) {
            return s.role == QLatin1String("heading") && sameHeadingText(s.label, scene.caption);
        });
        // A heading whose label equals the caption wins over the index, so a scene with a wrong
        // index still lands on the section it names.
        const PageOverview::Section* section = heading != sections.end() ? &*heading : &sections[scene.index];
        if (proof && scene.index == *proof)
            proofSection = section;
        // Each section is placed once, with the words of the first scene that reached it.
        if (std::none_of(placed.begin(), placed.end(), [&](const auto& pair) { return pair.first == section; }))
            placed.emplace_back(section, &scene);
    }
    // Stable, so sections at the same height keep the script's order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first->top < b.first->top; });

    std::vector<std::pair<const PageOverview::Section*, const Scene*>> kept(
        placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(std::min(pace.pageScenes, placed.size())));
    // The proof scene must survive the cut: with five placed sections, a launch and the proof in
    // the fifth, the first, second and fifth are kept. A proof section that was cut sits after all
    // kept ones in the sorted list, so putting it last keeps the order top to bottom.
    if (proofSection && !kept.empty()
        && std::none_of(kept.begin(), kept.end(), [&](const auto& pair) { return pair.first == proofSection; })) {
        // The search can't fail, as a proof section is also in the placed list: it was added in
        // the same pass or by an earlier scene.
        kept.back() = *std::find_if(
            placed.begin(), placed.end(), [&](const auto& pair) { return pair.first == proofSection; });
    }

    for (const auto& [section, scene] : kept) {
        const double scale = section->role == QLatin1String("action") ? actionZoom
            : section->role == QLatin1String("visual")                ? visualZoom
                                                                       : pace.zoom;
        const QString caption = collapsed(scene->caption, 62);
        const QString narration = collapsed(scene->narration, 120);
        board.steps.push_back(storyStep(StepAction::Zoom{scale, section->label}, caption,
            narration.isEmpty() ? caption : narration, pace.scene));
        if (section == proofSection)
            board.proofStep = board.steps.back().id;
    }

    // Only the opening step exists, so no scene was placed. On a page with sections the script
    // doesn't fit and is refused; a page without sections gets one zoom with no target label,
    // worded from the description, which was checked above to be non-blank.
    if (board.steps.size() == 1) {
        if (!sections.empty())
            throw PlannerError::invalidPlan(QStringLiteral("No matching sections."));
        board.steps.push_back(storyStep(StepAction::Zoom{fallbackZoom, std::nullopt}, collapsed(description, 62),
            collapsed(description, 120), pace.scene));
    }
    // The hold and the step's own duration are the same value; a blank closing adds no step.
    if (!closingLine.isEmpty())
        board.steps.push_back(storyStep(StepAction::Wait{pace.bookend}, closingLine, closingLine, pace.bookend));
    return board;
}

// Sets no closing, proof or evidence, so its storyboard ends on a page scene and marks no proof
// step.
VideoDirection VideoDirection::local(const PageOverview& page)
{
    std::vector<const PageOverview::Section*> candidates;
    for (const auto& section : page.sections)
        if (section.role == QLatin1String("heading"))
            candidates.push_back(&section);
    if (candidates.empty())
        for (const auto& section : page.sections)
            candidates.push_back(&section);

    // The name falls back from the page title to the first candidate's label and then to a fixed
    // word.
    const QString name = !page.title.isEmpty() ? page.title
        : !candidates.empty()                  ? candidates.front()->label
                                               : QStringLiteral("Overview");
    VideoDirection direction;
    direction.description = page.summary.isEmpty() ? name : page.summary;
    direction.opening = text::truncatedToGraphemes(name, 55);
    // Four is the most page scenes that pacing() keeps for an intent. Captions are cut to 55
    // graphemes, within the 62 that storyboard() allows, while the narration takes the whole label
    // and is cut there.
    for (std::size_t i = 0; i < std::min<std::size_t>(4, candidates.size()); ++i) {
        const auto& section = *candidates[i];
        direction.scenes.push_back({section.index, text::truncatedToGraphemes(section.label, 55), section.label, {}});
    }
    return direction;
}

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
    // A stated proof counts only if a scene has that index; otherwise it is derived from the
    // evidence.
    if (stated && std::any_of(scenes.begin(), scenes.end(), [&](const Scene& s) { return s.index == *stated; })) {
        direction.proof = stated;
    } else {
        // Tried from strongest to weakest: with scenes 0 "setup", 2 "result" and 5 "result", the
        // proof becomes 5. If no scene has one of these words, the proof stays empty.
        for (const auto* evidence : {u"result", u"detail", u"setup"}) {
            direction.proof = lastWithEvidence(scenes, QString::fromUtf16(evidence));
            if (direction.proof)
                break;
        }
    }
    return direction;
}

} // namespace kestrava
