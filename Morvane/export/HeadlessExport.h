#pragma once

#include "model/DemoScript.h"

#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>

#include <stop_token>

namespace kestrava {

class TerminalLine;

// Records the built-in sample project off screen and exports it as a finished movie, without a window
// on any display.
struct HeadlessExport {
    HeadlessExport() = delete;

    // The output canvas for a shape: 1920 × 1080 (MP4) or 960 × 540 (GIF) for landscape, turned for portrait,
    // square for square.
    static QSize canvas(AspectRatio aspect, bool gif);

    // Whether `output` names a GIF: its last extension is "gif" in any case.
    static bool isGIF(const QString& output);

    // Runs the event loop until the sample is exported to `output` and gives the exit status: 0 after the
    // "Exported …" line on standard output, 1 after "Export failed: …" on standard error. When standard error is
    // a terminal, the phase and how far it has come are shown there on one line, redrawn in place. The scratch
    // folder is removed either way; folders left by ended runs are removed first. SIGINT or SIGTERM cancels
    // the export, which then fails. Needs the application object.
    static int run(const QString& output);

    // Records `script` with an engine of its own in an off-screen window and exports it to `output`, with
    // the starter narration when `script` is the sample. Failed steps are reported on standard error and
    // the run goes on, except when the page itself does not load. Throws the first error of the recording
    // or the exporter. With a `terminal`, the failed steps are written through it and it shows the phase and how
    // far it has come. With `lastPage`, the web engine's helper processes are ended once the take is recorded, so that
    // they hold no memory while the film is composed; no page can be shown in this process afterwards.
    static QCoro::Task<void> exportScript(DemoScript script, QString output, std::stop_token token,
        TerminalLine* terminal = nullptr, bool lastPage = false);
};

} // namespace kestrava
