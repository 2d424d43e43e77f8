#include "capture/WalkthroughBrief.h"

#include "base/Text.h"
#include "model/PlannerError.h"

#include <QSet>

#include <algorithm>

namespace kestrava {
namespace {

constexpr qsizetype titleLimit = 100;
constexpr qsizetype summaryLimit = 240;
constexpr qsizetype labelLimit = 100;
constexpr qsizetype spokenLimit = 700;
constexpr qsizetype captionLimit = 62;
constexpr qsizetype narrationLimit = 120;
constexpr qsizetype captureNameLimit = 96;
constexpr size_t maxCues = 8;

const QString changedMessage = QStringLiteral("This recording changed. Review the scenes and try again.");
const QString uncoveredMessage
    = QStringLiteral("The script did not cover this recording. Keep the local edit or try again.");

bool blank(const QString& text)
{
    return text::trimmed(text).isEmpty();
}

// Split at every white space, empty pieces dropped, joined with single spaces.
QString collapsed(const QString& text)
{
    return text.simplified();
}

QString first(const QString& text, qsizetype count)
{
    return text::truncatedToGraphemes(text, count);
}

QString captureName(const QString& product)
{
    QString name = product;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('\n')})
        name.replace(c, QLatin1Char(' '));
    name = collapsed(name);
    if (name.isEmpty())
        return QStringLiteral("Walkthrough");
    return text::trimmed(first(name, captureNameLimit));
}

// The ids of the steps that have a cue, in step order, must be the cues' ids in cue order.
bool matches(const DemoScript& base, const std::vector<WalkthroughCue>& cues)
{
    if (!base.capture || cues.empty() || cues.size() > maxCues)
        return false;
    QSet<QUuid> ids;
    for (const WalkthroughCue& cue : cues)
        ids.insert(cue.id);
    if (size_t(ids.size()) != cues.size())
        return false;
    size_t next = 0;
    for (const DemoStep& step : base.steps) {
        if (!ids.contains(step.id))
            continue;
        if (next >= cues.size() || cues[next].id != step.id)
            return false;
        ++next;
    }
    return next == cues.size();
}

} // namespace

bool WalkthroughBrief::canWrite() const
{
    if (blank(product))
        return false;
    if (!blank(description))
        return true;
    for (const WalkthroughCue& cue : cues) {
        if (!blank(cue.label + cue.spoken))
            return true;
    }
    return false;
}

PageOverview WalkthroughBrief::overview() const
{
    PageOverview overview;
    overview.title = first(product, titleLimit);
    overview.summary = first(description, summaryLimit);
    for (size_t i = 0; i < cues.size() && i < maxCues; ++i) {
        const WalkthroughCue& cue = cues[i];
        PageOverview::Section section;
        section.index = int(i);
        section.top = int(i);
        section.label = first(text::trimmed(cue.label), labelLimit);
        if (section.label.isEmpty())
            section.label = QStringLiteral("Scene %1").arg(i + 1);
        section.role = cue.point ? QStringLiteral("action") : QStringLiteral("heading");
        const QString spoken = first(collapsed(cue.spoken), spokenLimit);
        if (!spoken.isEmpty())
            section.spoken = spoken;
        overview.sections.push_back(section);
    }
    return overview;
}

DemoScript WalkthroughBrief::script(const DemoScript& base, const VideoDirection& direction) const
{
    if (!matches(base, cues))
        throw PlannerError::invalidPlan(changedMessage);
    if (direction.scenes.size() != cues.size())
        throw PlannerError::invalidPlan(uncoveredMessage);

    DemoScript copy = base;
    copy.capture->name = captureName(product);
    QSet<int> seen;
    for (const VideoDirection::Scene& scene : direction.scenes) {
        const QString caption = collapsed(scene.caption);
        const QString narration = collapsed(scene.narration);
        if (scene.index < 0 || size_t(scene.index) >= cues.size() || seen.contains(scene.index) || caption.isEmpty())
            throw PlannerError::invalidPlan(uncoveredMessage);
        seen.insert(scene.index);
        const QUuid& id = cues[size_t(scene.index)].id;
        const auto step = std::find_if(
            copy.steps.begin(), copy.steps.end(), [&](const DemoStep& candidate) { return candidate.id == id; });
        if (step == copy.steps.end())
            throw PlannerError::invalidPlan(uncoveredMessage);
        step->caption = first(caption, captionLimit);
        step->narration = first(narration.isEmpty() ? caption : narration, narrationLimit);
    }
    return copy;
}

std::optional<QUuid> WalkthroughBrief::proofStep(const VideoDirection& direction) const
{
    if (!direction.proof)
        return std::nullopt;
    const int proof = *direction.proof;
    if (proof < 0 || size_t(proof) >= cues.size())
        return std::nullopt;
    for (const VideoDirection::Scene& scene : direction.scenes) {
        if (scene.index == proof)
            return cues[size_t(proof)].id;
    }
    return std::nullopt;
}

} // namespace kestrava
