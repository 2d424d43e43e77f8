#pragma once

#include "capture/PageLoadState.h"
#include "capture/TranscriptionChoice.h"
#include "capture/WalkthroughSession.h"
#include "model/AspectRatio.h"
#include "model/CaptureSource.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace kestrava {

// What the walkthrough desk, its toolbar, its stages and the floating control show for a session's state: texts,
// flags and sizes only, in the words the user reads.
struct DeskState {
    using Phase = WalkthroughSession::Phase;

    // The setup card's note line when the session has no problem to show.
    static QString captureNote(CaptureSource::Kind kind, bool micEnabled, const TranscriptionChoice& transcription);
    // The setup card's primary button.
    static QString primaryLabel(CaptureSource::Kind kind, bool authorizing);

    // The toolbar row of a phase after setup.
    struct Toolbar {
        enum class Trailing { none, progress, start, stop, building };
        // The red dot and the elapsed time in place of the mark.
        bool recordingIndicator = false;
        // Empty: no quiet button.
        QString quiet;
        // The quiet button opens the discard confirmation instead of cancelling.
        bool quietDiscards = false;
        Trailing trailing = Trailing::none;
        bool trailingEnabled = false;
        std::optional<QString> hint;
        bool meter = false;
    };
    static Toolbar toolbar(const Phase& phase, bool micEnabled, double elapsed, const PageLoadState& page);

    // The web stage's page: the fit scale of the viewport in the measured area and the page's frame.
    struct PageFrame {
        double scale = 0;
        QSizeF size;
    };
    static PageFrame pageFrame(QSizeF area, AspectRatio aspect);
    // The page takes the pointer and the keys.
    static bool pageInteractive(const Phase& phase);

    // The window stage's text; none shows a progress indicator.
    static std::optional<QString> windowStageText(const Phase& phase, const QString& title);

    // The floating control of a window take.
    struct Control {
        static constexpr double height = 50;
        double width = 218;
        QString clock;
        QString button;
        QString symbol;
        bool buttonEnabled = true;
        bool meter = false;
    };
    static Control control(const Phase& phase, bool micEnabled, double elapsed);
};

} // namespace kestrava
