/*
 * Turns a recorded take into JPEG sheets of scene frames plus a JSON description, sends both to a
 * model and resolves its answer into a cut. sample() runs first: it checks the script and
 * viewport, then a worker draws the sheets and describes the scenes in one pass, so pictures,
 * moments and row counts agree. direct() then takes one of two roads, the hosted service or the
 * configured planner, and both end in the same decoding. Scene numbers count from 1 throughout the
 * exchange, and cancellation is checked before each frame and after each long wait.
 */
#include "ai/VisualDirector.h"

#include "ai/ContactSheet.h"
#include "ai/HostedService.h"
#include "ai/PlannerResources.h"
#include "ai/ScenarioPlanner.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/ExportError.h"
#include "model/PlannerError.h"
#include "platform/media/FrameReader.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <set>

namespace kestrava {

namespace {

// Distance of the outer two frames from the scene's ends. The middle frame stays within 0.3 to
// 0.7, so the three moments are always in rising order.
constexpr double edgeMoment = 0.105;
// Clicks keep their last four, while beats keep the first twenty-four in the order given.
constexpr std::size_t keptClicks = 4;
constexpr std::size_t keptBeats = 24;
constexpr int frameTimescale = 6000;

// The view's length is passed along because a string_view need not end in a null character.
template <typename E> QString rawName(E value)
{
    const std::string_view name = jsonName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

double rounded3(double value)
{
    return std::round(value * 1000) / 1000;
}

// Clamping puts a cursor outside the viewport on its edge: x 1300 in a 1280 wide viewport gives
// 1.016 and is sent as 1.
double fraction(double value)
{
    return rounded3(std::clamp(value, 0.0, 1.0));
}

Json numbers(const auto& values)
{
    Json out = Json::array();
    for (const double value : values)
        out.push_back(value);
    return out;
}

// Everything of the material but its pictures, one scene at a time.
VisualDirector::Scene describe(const DemoStep& step, int index, double start, const Recording& take,
    const FilmStyle& style, bool captions, const std::vector<double>& accents)
{
    // The length must be above zero, since it divides every time below; drawSheets checks that
    // before calling.
    const double length = step.duration;
    const QSizeF viewport = take.viewport;
    std::vector<const InteractionEvent*> clicks;
    for (const auto& event : take.events)
        if (event.clicked && event.timestamp >= start && event.timestamp < start + length)
            clicks.push_back(&event);
    // Events need not arrive in time order, yet the last click steers the middle frame and the
    // newest four are kept. Clicks with equal times stay in recorded order.
    std::stable_sort(clicks.begin(), clicks.end(), [](auto* a, auto* b) { return a->timestamp < b->timestamp; });

    VisualDirector::Scene scene;
    scene.index = index + 1;
    scene.seconds = rounded3(length);
    // The middle frame follows the last click but keeps away from the outer frames. In a scene
    // from 10 s lasting 4 s, a click at 11 s lies at 0.25, is raised to 0.3 and gives the frame at
    // 11.2 s.
    const double middle
        = clicks.empty() ? 0.5 : std::clamp((clicks.back()->timestamp - start) / length, 0.3, 0.7);
    scene.moments = {edgeMoment, rounded3(middle), 1 - edgeMoment};
    for (auto it = clicks.size() > keptClicks ? clicks.end() - keptClicks : clicks.begin(); it != clicks.end(); ++it)
        scene.clicks.push_back({fraction(((*it)->timestamp - start) / length),
            fraction((*it)->cursorPoint.x() / viewport.width()), fraction((*it)->cursorPoint.y() / viewport.height())});
    // As with clicks, the start belongs to the scene and the end does not, so an accent on a cut
    // counts for the later scene only.
    for (const double accent : accents)
        if (accent >= start && accent < start + length && scene.beats.size() < keptBeats)
            scene.beats.push_back(fraction((accent - start) / length));
    scene.caption = text::truncatedToGraphemes(step.caption.value_or(QString()), 100);
    scene.narration = text::truncatedToGraphemes(step.narration.value_or(QString()), 200);
    // A title is offered only for a captioned scene in which nothing is clicked and no effect
    // runs, and only when both the captions flag and the style allow it. Both length limits are
    // inclusive.
    scene.canTitle = captions && style.usesTitles() && !scene.caption.isEmpty() && clicks.empty()
        && step.effects.empty() && length >= 1.05 && length <= 5.2;
    return scene;
}

struct Sheets {
    std::vector<VisualDirector::Scene> scenes;
    std::vector<int> rows;
    std::vector<QByteArray> images;
};

// Fills one sheet after another, in scene order. With 20 scenes and eight rows a sheet, the rows
// come out as 8, 8 and 4, and the last sheet is made only as tall as its four rows need.
Sheets drawSheets(const DemoScript& script, const Recording& take, const MediaAsset& asset, const FilmStyle& style,
    bool captions, const std::vector<double>& accents, const std::stop_token& token)
{
    const int count = static_cast<int>(script.steps.size());
    const auto layout = ContactSheet::Layout::forTake(count, take.viewport);
    FrameReader reader(asset, layout.cell);
    const std::vector<double> starts = script.startTimes();
    // Longer scripts get stronger compression, because sample() limits the bytes of all sheets
    // together.
    const int quality = count <= 20 ? 78 : 57;

    Sheets sheets;
    // Kept outside the sheet loop, so the first scene of a sheet is still compared with the last
    // one of the sheet before.
    std::optional<ViewPrint> previous;
    for (int first = 0; first < count; first += layout.rowsPerSheet) {
        const int rows = std::min(layout.rowsPerSheet, count - first);
        ContactSheet sheet(layout, rows);
        for (int row = 0; row < rows; ++row) {
            const int index = first + row;
            const DemoStep& step = script.steps[index];
            if (step.duration <= 0)
                throw ExportError::noVideoTrack();
            const double start = starts[index];
            VisualDirector::Scene scene = describe(step, index, start, take, style, captions, accents);
            for (int position = 0; position < 3; ++position) {
                throwIfCancelled(token);
                // Times snap to a grid of 1/6000 s. The rounded moment sent to the model is also
                // the one used here, so the description matches the picture.
                const double at = std::round((start + scene.moments[position] * step.duration) * frameTimescale)
                    / frameTimescale;
                const std::optional<QImage> frame = reader.frame(at);
                if (!frame)
                    throw ExportError::noVideoTrack();
                // Only middle frames are compared. The first scene has no predecessor and is never
                // marked; a frame without a print leaves its own scene and the next one unmarked.
                if (position == 1) {
                    std::optional<ViewPrint> print = ViewPrint::of(*frame);
                    scene.sameView = print && previous && print->sameView(*previous);
                    previous = std::move(print);
                }
                sheet.draw(row, position, *frame);
            }
            sheets.scenes.push_back(std::move(scene));
        }
        sheets.images.push_back(sheet.jpeg(quality));
        sheets.rows.push_back(rows);
    }
    return sheets;
}

const QString unfitReply = QStringLiteral("Choose a model that supports images and structured responses.");

// Malformed JSON and JSON of the wrong shape both surface as JsonError and become one planner
// error, so callers need not know the JSON library's failures.
DirectedCut::Response shotList(std::string_view text)
{
    try {
        return decodeJson<DirectedCut::Response>(parseJson(text));
    } catch (const JsonError&) {
        throw PlannerError::invalidPlan(unfitReply);
    }
}

// JSON text with every "/" written as "\/"; a slash only ever appears inside a string.
QString withEscapedSlashes(const std::string& json)
{
    return QString::fromStdString(json).replace(QLatin1Char('/'), QStringLiteral("\\/"));
}

} // namespace

Json VisualDirector::Scene::toJson() const
{
    Json out = Json::object();
    putJson(out, "index", index);
    putJson(out, "seconds", seconds);
    putJson(out, "caption", caption);
    putJson(out, "narration", narration);
    out["moments"] = numbers(moments);
    Json clickList = Json::array();
    for (const auto& click : clicks)
        clickList.push_back(numbers(click));
    out["clicks"] = std::move(clickList);
    out["beats"] = numbers(beats);
    putJson(out, "canTitle", canTitle);
    putJson(out, "sameView", sameView);
    return out;
}

Json VisualDirector::Context::toJson() const
{
    Json out = Json::object();
    putJson(out, "template", filmTemplate);
    putJson(out, "goal", goal);
    putJson(out, "pinned", pinned);
    putJson(out, "brief", brief);
    putJson(out, "portrait", portrait);
    putJson(out, "rows", rows);
    putJson(out, "scenes", scenes);
    return out;
}

Json VisualDirector::Material::toJson() const
{
    Json out = Json::object();
    putJson(out, "context", context);
    Json sheets = Json::array();
    for (const QByteArray& image : images)
        sheets.push_back(image.toBase64().toStdString());
    out["images"] = std::move(sheets);
    return out;
}

QCoro::Task<VisualDirector::Material> VisualDirector::sample(DemoScript script, Recording take, FilmStyle style,
    bool captions, bool pinned, QString brief, std::vector<double> accents, std::stop_token token)
{
    const auto count = script.steps.size();
    // The negated comparisons also refuse a viewport size that is not a number, which a test for
    // zero or less would let through.
    if (count < 1 || count > static_cast<std::size_t>(maxScenes) || !(take.viewport.width() > 0)
        || !(take.viewport.height() > 0))
        throw PlannerError::api(QStringLiteral("Record between one and sixty scenes first."));
    const MediaAsset asset = co_await take.asset();
    throwIfCancelled(token);
    // The lambda refers to this coroutine's parameters and locals. They are held by value in its
    // frame, which is why sample() takes no references.
    Sheets sheets = co_await onWorker(token, [&](std::stop_token stop) {
        return drawSheets(script, take, asset, style, captions, accents, stop);
    });
    // Counts raw JPEG bytes. Base64 in Material::toJson() adds a third, so 2,100,000 bytes become
    // 2,800,000 characters.
    qsizetype bytes = 0;
    for (const QByteArray& image : sheets.images)
        bytes += image.size();
    if (bytes > sheetBytesLimit)
        throw PlannerError::api(QStringLiteral("The scene previews are too large. Trim the movie and try again."));

    Material material;
    material.context.filmTemplate = rawName(style.filmTemplate);
    material.context.goal = rawName(templateGoal(style.filmTemplate));
    material.context.pinned = pinned;
    material.context.brief = text::truncatedToGraphemes(brief, 440);
    // A square viewport does not count as portrait.
    material.context.portrait = take.viewport.width() < take.viewport.height();
    material.context.rows = std::move(sheets.rows);
    material.context.scenes = std::move(sheets.scenes);
    material.images = std::move(sheets.images);
    co_return material;
}

QCoro::Task<DirectedCut> VisualDirector::direct(DemoScript script, Recording recording, FilmStyle style,
    bool captions, std::vector<double> accents, FilmChoice choice, std::stop_token token) const
{
    if (!choice.allowsFrames(config.source))
        throw PlannerError::api(QStringLiteral("Allow page pictures for this planner to direct the shots."));
    // The director is a value; the coroutine keeps its own copy.
    const VisualDirector director = *this;
    // The script is copied, not moved, because its steps are needed again for the request size and
    // for resolving the reply.
    const Material material = co_await sample(
        script, std::move(recording), std::move(style), captions, director.pinned, director.brief, std::move(accents),
        token);
    throwIfCancelled(token);

    DirectedCut::Response response;
    if (director.config.source == PlannerSource::kestrava) {
        const QByteArray reply = co_await HostedService::directShots(
            director.config.model, director.ticket, material.toJson(), director.config.key, token);
        throwIfCancelled(token);
        response = shotList(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
    } else {
        const QString instructions = PlannerResources::shotInstructions();
        const int scenes = static_cast<int>(script.steps.size());
        // The pictures travel beside the text here, so only the context is written as JSON. The
        // number is at least 3600: 20 scenes would give 3500 and are raised, 21 give 3675.
        const QString answer = co_await ScenarioPlanner::generate(instructions,
            withEscapedSlashes(material.context.toJson().dump()), material.images, std::max(175 * scenes, 3600),
            director.config, token);
        // Models may wrap the object in prose or a code fence, so only the span from the first
        // opening to the last closing brace is decoded. A closing brace ahead of the opening one
        // counts as no answer.
        const qsizetype first = answer.indexOf(QLatin1Char('{'));
        const qsizetype last = answer.lastIndexOf(QLatin1Char('}'));
        if (first < 0 || last < 0 || first >= last)
            throw PlannerError::invalidPlan(QStringLiteral("This model did not return a shot list."));
        throwIfCancelled(token);
        response = shotList(answer.mid(first, last - first + 1).toStdString());
    }

    // These are scene numbers from 1, not positions in script.steps.
    std::set<int> repeated;
    for (const Scene& scene : material.context.scenes)
        if (scene.sameView)
            repeated.insert(scene.index);
    co_return response.resolve(script.steps, director.pinned, repeated);
}

} // namespace kestrava
