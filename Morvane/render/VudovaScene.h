#pragma once

#include "model/AspectRatio.h"
#include "model/BackdropPreset.h"
#include "model/DemoScript.h"
#include "model/InteractionEvent.h"
#include "model/Recording.h"
#include "model/StepEffect.h"
#include "model/VudovaSettings.h"
#include "model/ZoomRegion.h"
#include "render/CameraTrack.h"
#include "render/CaptionCue.h"
#include "render/CursorTrack.h"
#include "render/FilmTimeline.h"
#include "render/LayerCache.h"
#include "render/StrokeStrips.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace kestrava {

// Draws every output frame of a video in three layers: the underlay (backdrop, window card, browser bar),
// the content (the recorded page under the camera) and the overlay (ripples, pointer, effects, captions,
// signature mark). Canvas points, origin top left, y down. Immutable once built: any number of threads may
// draw from one scene at once, each into its own painter.
class VudovaScene {
public:
    VudovaScene(const DemoScript& script, const VudovaSettings& settings, const std::optional<Recording>& recording,
        const std::vector<ZoomRegion>& regions, QSizeF canvas, bool showWatermark,
        std::vector<InteractionEvent> liveEvents, const std::vector<double>& accents = {});

    // The editor's stage: the whole page, centred, without camera motion (the framing of the aperture stays).
    void holdCamera();
    // The editor's stage while a zoom region is framed: the bare full frame, without camera template,
    // camera motion, pointer, captions or effects.
    void bareFrame();

    // The viewport a format records at, and the output shape its aperture is cut to.
    static QSizeF referenceViewport(AspectRatio aspect);

    QSizeF canvas() const { return canvas_; }
    QSizeF viewport() const { return viewport_; }
    const VudovaSettings& settings() const { return settings_; }
    BackdropPreset backdrop() const { return backdrop_; }
    const QString& urlLabel() const { return urlLabel_; }
    const CameraTrack& camera() const { return camera_; }
    const CursorTrack& cursor() const { return cursor_; }
    // The camera-template plan when a film style is on.
    const std::optional<FilmTimeline>& film() const { return film_; }
    const std::vector<CaptionCue>& captions() const { return captions_; }
    const std::vector<EffectCue>& effects() const { return effects_; }
    bool showWatermark() const { return showWatermark_; }

    // The drawing unit: min(canvas width, canvas height) / 720.
    double unit() const;
    double barHeight() const;
    QRectF windowRect() const { return window_; }
    QRectF contentRect() const;

    void drawUnderlay(QPainter& painter) const;
    // `frame` is the whole recorded viewport at `time`.
    void drawContent(const QImage& frame, double time, QPainter& painter) const;
    // The same straight into a canvas that nothing paints on at the moment.
    void drawContent(const QImage& frame, double time, QImage& canvas) const;
    // The whole pixels drawContent() paints over completely at `time` with an opaque frame: the page within the
    // card, short of its rounded corners.
    QRegion pageCover(double time) const;
    void drawOverlay(double time, QPainter& painter) const;
    // Whether drawContent() draws a recorded frame alike at `a` and at `b`: the camera frames the page alike, each
    // edge within 1/512 of a pixel.
    bool framesPageAlike(double a, double b) const;
    // The pixels in which drawOverlay(a) and drawOverlay(b), each drawn over one picture, may differ: the whole
    // canvas for a camera template's frames.
    QRect overlayChange(double a, double b) const;

    void drawChrome(QPainter& painter) const;
    std::vector<QString> captionLines(const QString& text) const;
    QRectF captionRect(double textWidth, double opacity, int lines) const;
    void drawCaption(const QString& text, double opacity, QPainter& painter) const;
    QRectF effectFrame(const StepEffect& effect, double progress) const;
    void drawEffect(const StepEffect& effect, double progress, QPainter& painter) const;
    void drawSignature(QPainter& painter) const;

private:
    struct CaptionLayout;
    struct PointerMarks;

    // Where a page point is drawn on the canvas under the camera `state`.
    QPointF placed(QPointF page, const CameraState& state) const;
    PointerMarks pointerMarks(double time, const CameraState& state,
        const std::function<std::optional<QPointF>(QPointF)>& locate, double depth) const;
    double captionMargin() const;
    // Where drawCaption() paints, shadow included.
    QRectF captionArea(const QString& text, double opacity) const;
    double effectMargin(const StepEffect& effect) const;

    QRectF layoutWindow() const;
    double captionFontSize() const;
    double cardRadius() const;
    QPainterPath cardPath() const;
    // Whether `area` lies in the page where the card's outline covers whole pixels, away from its rounded corners.
    bool withinCard(const QRectF& area) const;
    void drawPageEdges(const QImage& source, const QRectF& target, const QRegion& done, QPainter& painter) const;
    void drawCaptions(double time, QPainter& painter) const;
    std::optional<CaptionLayout> layCaption(const QString& text, double opacity) const;
    void paintCaption(const CaptionLayout& layout, double opacity, QPainter& painter) const;
    OverlayLayer captionLayer(const QString& text) const;
    void paintEffect(const StepEffect& effect, double progress, QPainter& painter) const;
    QRectF signatureBadge() const;
    void paintSignature(QPainter& painter) const;
    void drawTransitions(double time, QPainter& painter) const;

    QSizeF canvas_;
    QSizeF viewport_;
    VudovaSettings settings_;
    BackdropPreset backdrop_;
    QString urlLabel_;
    CameraTrack camera_;
    CursorTrack cursor_;
    std::optional<FilmTimeline> film_;
    std::vector<CaptionCue> captions_;
    std::vector<EffectCue> effects_;
    bool showWatermark_ = false;
    QRectF window_;
    paint::StrokeStrips cardOutline_;
    // Shared with copies of the scene, which lay their captions and effects out alike.
    std::shared_ptr<LayerCache<QString>> captionLayers_ = std::make_shared<LayerCache<QString>>(8);
    std::shared_ptr<LayerCache<StepEffect>> effectLayers_ = std::make_shared<LayerCache<StepEffect>>(8);
    // The signature mark's one layer.
    std::shared_ptr<LayerCache<bool>> signatureLayer_ = std::make_shared<LayerCache<bool>>(1);
};

} // namespace kestrava
