#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace kestrava {

class VudovaModel;

// The rules of the canvas editing overlay that need no widgets: when it shows what, where handles go and how a
// drag moves an effect or the zoom centre.
struct CanvasGeometry {
    enum class Shows { nothing, frame, effects };

    struct Gate {
        bool didStartEditing = false;
        bool isPlaying = false;
        bool scriptLocked = false;
        bool focusMode = false;
        bool showExport = false;
        bool framing = false;
        bool showEffects = false;
    };
    static Shows shows(const Gate& gate);
    static Gate gate(const VudovaModel& model);

    // The handle around an effect's rectangle: 10 pt larger, at least 24 × 24, on the same centre.
    static QRectF handle(const QRectF& frame);

    // Where a drag that began with the effect at `anchor` puts it after `translation` points on a canvas of `size`:
    // held on the centre line within 5 pt of it.
    static QPointF dragged(QPointF anchor, QPointF translation, QSizeF size);

    // A point in points as page fractions of a target of `size`.
    static QPointF fractions(QPointF point, QSizeF size);

    // One step of a drag on the zoom frame: `origin` is the centre the drag holds (none before it moved anything),
    // `press` where it began, `inside` whether that lay in the frame, `translation` how far it went, `centre` the
    // camera's centre. Gives the centre to set now, if any, and updates `origin`.
    static std::optional<QPointF> frameMoved(
        std::optional<QPointF>& origin, QPointF press, bool inside, QPointF translation, QPointF centre, QSizeF size);
    // The end of that drag: a click inside the frame that never moved re-centres on the press.
    static std::optional<QPointF> frameEnded(const std::optional<QPointF>& origin, QPointF press, QSizeF size);

    // "25 percent across, 50 percent down".
    static QString position(QPointF fractions);
};

} // namespace kestrava
