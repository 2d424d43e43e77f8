/*
 * Feeds bad numbers into the model calls that take one and checks what the model keeps. A table
 * pairs a name with a small function that passes one number to one call. The first test runs that
 * table with numbers that are not finite and expects the project, the playhead, the timeline zoom
 * and the undo count to stay as they were. The second test uses its own table, which adds a reader
 * and the expected value, to tell numbers held to a range from numbers stored as given. Both build
 * a new project for each number, so one result can't leak into the next.
 */
#include "RecordedProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// NaN is unequal to itself, so a NaN that reached the playhead or the timeline zoom would fail the
// equality checks below.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A recorded project with an effect on its first scene and a music track, so that every entry point
// that takes a number has something to change.
struct NumbersProject : RecordedProject {
    // Kept as a member because the "effect place" entries hand the same effect back to the model
    // after a copy of it has gone into the first scene.
    StepEffect effect = StepEffect::defaults(StepEffect::Kind::badge);

    // Leaves each value away from its limits, so that a change shows: the playhead rests at 1
    // between 0 and 8, and the volume at 0.4 between 0 and 1. Undo steps recorded here belong to
    // the starting state, because the tests count steps after construction.
    NumbersProject()
    {
        model->editEffects(step(0), [this](std::vector<StepEffect>& effects) { effects.push_back(effect); });
        MusicTrack track{{}, {}, Scratch::Media(QStringLiteral("/elsewhere/bed.mp3")), {}};
        track.info.volume = 0.4;
        seam(*model).setMusicTrack(track);
        model->seek(1);
    }

    // Needs a project with at least one zoom region, since front() of an empty container is
    // undefined.
    QUuid region() const { return model->regions().front().id; }
    // An index outside the script throws from at(), and so does a negative one, which becomes a
    // huge size_t.
    const DemoStep& scene(int index) const { return model->script().steps.at(std::size_t(index)); }
};

using Entry = std::function<void(NumbersProject&, double)>;

// One way in for a number: the name goes into the failure trace, and the function makes the call.
struct EntryPoint {
    const char* name;
    Entry enter;
};

// The field is a template argument of changeStyle, so it can't come from a table at run time. Each
// field gets its own instantiation, wrapped in a lambda that captures nothing.
template <StyleField field> EntryPoint style(const char* name)
{
    return {name, [](NumbersProject& p, double value) { p->changeStyle<field>(value); }};
}

// Every public entry point of the model that takes a number.
std::vector<EntryPoint> entryPoints()
{
    return {
        {"seek", [](NumbersProject& p, double value) { p->seek(value); }},
        {"playhead", [](NumbersProject& p, double value) { seam(*p).setPlayhead(value); }},
        {"timeline zoom", [](NumbersProject& p, double value) { p->setTimelineZoom(value); }},
        style<StyleField::autoZoomScale>("auto zoom"),
        style<StyleField::springSpeed>("spring speed"),
        style<StyleField::canvasPadding>("padding"),
        style<StyleField::cornerRadius>("corners"),
        style<StyleField::smoothFollow>("smoothing"),
        style<StyleField::cursorSize>("cursor size"),
        {"scene length",
            [](NumbersProject& p, double value) {
                // The number travels inside the closure, not as an argument, so the model can find
                // it only by looking at the step that the edit produced.
                p->update(p.step(1), true, [value](DemoStep& step) { step.duration = value; });
            }},
        {"scroll distance",
            [](NumbersProject& p, double value) {
                p->update(p.step(3), true, [value](DemoStep& step) { step.action = StepAction::Scroll{value}; });
            }},
        {"effect field",
            [](NumbersProject& p, double value) {
                // front() relies on the effect that the constructor added to the first scene.
                p->editEffects(p.step(0), [value](std::vector<StepEffect>& effects) { effects.front().size = value; });
            }},
        {"effect place",
            [](NumbersProject& p, double value) {
                // Just x is bad here; y is a good 0.5. One bad coordinate has to be enough to
                // refuse the whole point.
                p->placeEffect(p.effect, p.step(0), {value, 0.5});
            }},
        {"trim",
            [](NumbersProject& p, double value) { p->adjustScene(p.step(0), SceneTrim::Edge::tail, value, false); }},
        {"retime",
            [](NumbersProject& p, double value) { p->adjustScene(p.step(0), SceneTrim::Edge::tail, value, true); }},
        {"voice move", [](NumbersProject& p, double value) { p->moveVoice(p.step(0), value); }},
        {"zoom scale", [](NumbersProject& p, double value) { p->setZoom(p.region(), value); }},
        {"zoom start", [](NumbersProject& p, double value) { p->updateRegion(p.region(), value, 1.5); }},
        {"zoom end", [](NumbersProject& p, double value) { p->updateRegion(p.region(), 0.5, value); }},
        {"zoom focus",
            [](NumbersProject& p, double value) {
                // The mirror of the effect case: x is good and y is the number under test.
                p->focusZoom(p.region(), {0.5, value});
            }},
        {"music level", [](NumbersProject& p, double value) { p->setMusicLevel(value); }},
    };
}

} // namespace

TEST(ModelNumbers, NumbersThatAreNotFiniteAreRefusedAtEveryEntryPoint)
{
    for (const EntryPoint& entry : entryPoints()) {
        // Both infinities are tried because a plain clamp would turn them into an end of the
        // range, which counts as a change here. They have to be refused, not held.
        for (const double value : {notANumber, infinity, -infinity}) {
            SCOPED_TRACE(testing::Message() << entry.name << " " << value);
            NumbersProject project;
            // Copies taken before the call. The undo count is compared as well, to catch a call
            // that leaves the values alone but still records an empty step.
            const ProjectFile before = project->project();
            const double playhead = project->playhead();
            const double zoom = project->timelineZoom();
            const std::size_t steps = project->history().undoCount();
            entry.enter(project, value);
            EXPECT_EQ(project->project(), before);
            EXPECT_EQ(project->playhead(), playhead);
            EXPECT_EQ(project->timelineZoom(), zoom);
            EXPECT_EQ(project->history().undoCount(), steps);
        }
    }
}

TEST(ModelNumbers, OutOfRangeNumbersAreHeldWhereTheEditorHasARangeAndKeptWhereItHasNone)
{
    struct Case {
        const char* name;
        double value;
        double expected;
        std::function<double(const NumbersProject&)> read;
        Entry enter;
    };
    const auto playhead = [](const NumbersProject& p) { return p->playhead(); };
    // Returns a copy of the region. Readers in the table hold this lambda by reference, so it has
    // to be declared before the table and outlive it.
    const auto region = [](const NumbersProject& p) { return p->regions().front(); };
    // The two rows at 99 end in different places: seeking stops at 8, while the voice offset stops
    // at 8 - 1.2 = 6.8, short of that end.
    const std::vector<Case> cases{
        {"seek before the start", -3, 0, playhead, [](NumbersProject& p, double v) { p->seek(v); }},
        {"seek past the end", 99, 8, playhead, [](NumbersProject& p, double v) { p->seek(v); }},
        {"zoom scale below", 0.8, 1.1, [&](const NumbersProject& p) { return *region(p).scale; },
            [](NumbersProject& p, double v) { p->setZoom(p.region(), v); }},
        {"zoom scale above", 9, 4, [&](const NumbersProject& p) { return *region(p).scale; },
            [](NumbersProject& p, double v) { p->setZoom(p.region(), v); }},
        {"zoom focus", -1, 0, [&](const NumbersProject& p) { return region(p).focus.y(); },
            [](NumbersProject& p, double v) {
                p->focusZoom(p.region(), {0.5, v});
            }},
        {"effect place", 1.5, 0.97, [](const NumbersProject& p) { return p.scene(0).effects.front().x; },
            [](NumbersProject& p, double v) {
                p->placeEffect(p.effect, p.step(0), {v, 0.5});
            }},
        {"music level", 1.7, 1, [](const NumbersProject& p) { return p->music()->info.volume; },
            [](NumbersProject& p, double v) { p->setMusicLevel(v); }},
        {"voice move", 99, 8 - 1.2, [](const NumbersProject& p) { return p->voice().at(p.step(0)).offset; },
            [](NumbersProject& p, double v) { p->moveVoice(p.step(0), v); }},
        {"timeline zoom is stored as written", 9, 9, [](const NumbersProject& p) { return p->timelineZoom(); },
            [](NumbersProject& p, double v) { p->setTimelineZoom(v); }},
        {"a style number is stored as written", 100, 100,
            [](const NumbersProject& p) { return p->settings().cornerRadius; },
            [](NumbersProject& p, double v) { p->changeStyle<StyleField::cornerRadius>(v); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        NumbersProject project;
        item.enter(project, item.value);
        // Compares within a few units in the last place, since results such as 8 - 1.2 have no
        // exact binary form.
        EXPECT_DOUBLE_EQ(item.read(project), item.expected);
    }
}
