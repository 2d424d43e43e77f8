// One keystroke in the caption of a scene's editor, opened from its row in a script of 200 scenes on the sample's
// recording (thumbnails, filmstrips and narration): the time from the key press until the window has repainted,
// against the same keystroke in a bare text view of the same window (the ratio is the figure), and which views
// repainted for it. Goal: under 8 ms, and only the edited scene's row and editor repaint. Runs off screen:
// `script_bench`.

#include "SampleRecording.h"
#include "editor/ModelFixture.h"
#include "panels/script/ScriptPane.h"
#include "panels/script/ShotRow.h"
#include "panels/script/StepEditor.h"
#include "panels/script/StepField.h"
#include "shell/kit/RefreshHub.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

using namespace kestrava;

namespace {

constexpr std::size_t scenes = 200;

// Counts the paints of every widget, by the class of the view it belongs to.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QObject* view = watched;
            while (view && !qobject_cast<const ShotRow*>(view) && !qobject_cast<const StepEditor*>(view)
                && !qobject_cast<const ScriptPane*>(view))
                view = view->parent();
            ++counts[view ? view->metaObject()->className() : "other"];
            if (const auto* row = qobject_cast<const ShotRow*>(view))
                rows.insert(row);
        }
        return false;
    }
    std::map<std::string, int> counts;
    std::set<const ShotRow*> rows;
};

// Runs the event loop until nothing is left to do: the refresh and the repaint.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of each of `count` keystrokes into `field`.
std::vector<double> keystrokes(QWidget& field, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&field, char('a' + i % 26));
        settle();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    test::ModelFixture fixture;
    VudovaModel& model = *fixture;
    while (model.script().steps.size() < scenes)
        model.addStep();
    try {
        bench::useSampleRecording(model);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    RefreshHub hub;
    hub.follow(model);

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* pane = new ScriptPane(model, hub);
    pane->setFixedWidth(277);
    auto* bare = new QPlainTextEdit;
    row->addWidget(pane);
    row->addWidget(bare);
    window.resize(900, 900);
    window.show();
    settle();

    const QUuid scene = model.script().steps[30].id;
    model.setEditingStepID(scene);
    settle();
    ShotRow* edited = pane->row(scene);
    auto* editor = edited && edited->editor() ? edited->editor()->findChild<StepEditor*>() : nullptr;
    if (!editor) {
        std::fputs("The scene's editor did not open.\n", stderr);
        return 1;
    }
    LineEditor& caption = editor->caption().editor();
    caption.setFocus();
    settle();

    constexpr int count = 200;
    // Each run of typing lies more than the merge window after the last, so every run records its own steps.
    keystrokes(caption, 20);
    PaintCount paints;
    application.installEventFilter(&paints);
    const int flushes = hub.flushes();
    const std::vector<double> edit = keystrokes(caption, count);
    const int refreshed = hub.flushes() - flushes;
    application.removeEventFilter(&paints);
    bare->setFocus();
    settle();
    const std::vector<double> plain = keystrokes(*bare, count);

    const double ours = median(edit);
    const double reference = median(plain);
    std::printf("keystroke in a scene's caption, %zu scenes: %.3f ms (median of %d)\n", scenes, ours, count);
    std::printf("keystroke in a bare text view:              %.3f ms\n", reference);
    std::printf("ratio: %.2f\n", reference > 0 ? ours / reference : 0.0);
    std::printf("hub flushes: %d for %d keystrokes\n", refreshed, count);
    std::printf("scene rows repainted: %zu of %zu\n", paints.rows.size(), pane->rows().size());
    for (const auto& [view, paintsOf] : paints.counts)
        std::printf("  paints of %s: %.1f a keystroke\n", view.c_str(), paintsOf / double(count));
    return 0;
}
