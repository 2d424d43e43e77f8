/*
 * Holds the answers of the walkthrough review and derives its cues from a script and their spoken
 * text from a recording. sync decides which steps have a cue, so it has to run before syncSpeech,
 * which only fills in cues already present. Both work on a separate list and hand it to setCues
 * once. A Draft carries part of the state: the two issues, the reading and transcribing states and
 * the shortened flag start afresh after a restore.
 */
#include "capture/WalkthroughReview.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace kestrava {
namespace {

FilmChoice initialFilm()
{
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    film.filmTemplate = FilmTemplate::stack;
    return film;
}

// The indices of the reviewed steps of a script of `count` steps.
std::vector<size_t> reviewedSteps(size_t count)
{
    std::vector<size_t> indices;
    if (count <= size_t(WalkthroughReview::maxScenes)) {
        for (size_t i = 0; i < count; ++i)
            indices.push_back(i);
        return indices;
    }
    // Keeps both ends and spreads the rest evenly: 10 steps give 9 * i / 7, rounded to 0, 1, 3, 4,
    // 5, 6, 8, 9. At least 9 steps get here, so the spacing is above 1 and no index repeats.
    const int last = WalkthroughReview::maxScenes - 1;
    for (int i = 0; i <= last; ++i)
        indices.push_back(size_t(std::round(double(count - 1) * i / last)));
    return indices;
}

} // namespace

WalkthroughReview::WalkthroughReview(
    const CaptureSource& source, std::vector<WalkthroughCue> cues, VideoLanguage language, QObject* parent)
    : QObject(parent)
    , product_(source.name)
    , cues_(std::move(cues))
    , language_(language)
    , film_(initialFilm())
{
}

WalkthroughReview::WalkthroughReview(const Draft& draft, QObject* parent)
    : QObject(parent)
    , product_(draft.brief.product)
    , description_(draft.brief.description)
    , cues_(draft.brief.cues)
    , language_(draft.language)
    , touched_(draft.touched)
    , wantsDub_(draft.wantsDub)
    , music_(draft.music)
    , film_(draft.film)
    , skipSpeech_(draft.skipSpeech)
{
    film_.frameProvider.reset();
}

WalkthroughReview::Draft WalkthroughReview::draft(bool visible) const
{
    return Draft{brief(), language_, touched_, visible, wantsDub_, film_, music_, skipSpeech_};
}

bool WalkthroughReview::hasSpeech() const
{
    return std::any_of(cues_.begin(), cues_.end(), [](const WalkthroughCue& cue) { return !cue.spoken.isEmpty(); });
}

void WalkthroughReview::clearSpeech()
{
    // Works on a copy, because clearing cues_ in place would leave setCues comparing equal lists
    // and emitting nothing.
    std::vector<WalkthroughCue> cleared = cues_;
    for (WalkthroughCue& cue : cleared)
        cue.spoken.clear();
    setCues(cleared);
    setShortened(false);
    setSkipSpeech(true);
    setSpeechIssue(std::nullopt);
}

void WalkthroughReview::sync(const DemoScript& script)
{
    const std::vector<double> starts = script.startTimes();
    std::vector<WalkthroughCue> next;
    for (const size_t index : reviewedSteps(script.steps.size())) {
        const DemoStep& step = script.steps[index];
        const auto kept
            = std::find_if(cues_.begin(), cues_.end(), [&](const WalkthroughCue& cue) { return cue.id == step.id; });
        // Matched by id, not position, so a kept cue retains its label, time and spoken text even
        // when the step has moved or its caption has changed.
        if (kept != cues_.end()) {
            next.push_back(*kept);
            continue;
        }
        WalkthroughCue cue;
        cue.id = step.id;
        cue.sourceTime = starts[index];
        cue.label = step.caption.value_or(QString());
        next.push_back(cue);
    }
    setCues(next);
}

void WalkthroughReview::syncSpeech(const std::optional<Recording>& recording, const DemoScript& script)
{
    // Cleared before the early return, so a recording without words does not keep an old flag; the
    // cues' spoken text stays as it was in that case.
    setShortened(false);
    if (!recording || !recording->microphone || recording->microphone->words.empty())
        return;
    const MicrophoneTake& take = *recording->microphone;
    bool cut = false;
    std::vector<WalkthroughCue> next = cues_;
    for (WalkthroughCue& cue : next) {
        const auto step = std::find_if(script.steps.begin(), script.steps.end(),
            [&](const DemoStep& candidate) { return candidate.id == cue.id; });
        if (step == script.steps.end())
            continue;
        const auto scene = recording->sceneRange(int(step - script.steps.begin()), script);
        if (!scene)
            continue;
        const QString text = take.text(*scene, cue.id);
        // Exactly 700 graphemes do not count as cut; 701 do.
        if (text::graphemeCount(text) > spokenLimit)
            cut = true;
        cue.spoken = text::truncatedToGraphemes(text, spokenLimit);
    }
    setCues(next);
    setShortened(cut);
}

} // namespace kestrava
