#pragma once

#include "model/BackdropPreset.h"
#include "model/Recording.h"
#include "render/FilmGPU.h"
#include "render/FilmTimeline.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <optional>
#include <stop_token>

namespace kestrava {

class VudovaScene;

// Draws the frames of a camera-template film: the floating panels over the backdrop in one
// pass of the camera kernel, on the GPU, or on all cores of the CPU when no GPU device can be
// opened. Holds the pictures that stay the same from frame to frame (backdrop, chrome, plates).
// Immutable once made; any thread may draw from it. Throws ExportError.
class FilmRenderer {
public:
    // Everything the prepared pictures depend on: a renderer fits a scene while these are equal.
    struct Artwork {
        QSizeF size;
        QRectF window;
        double bar = 0;
        double radius = 0;
        bool light = false;
        BackdropPreset backdrop = BackdropPreset::cobalt;
        QString label;
        std::map<int, double> times;

        Artwork(const VudovaScene& scene, const std::optional<FilmTimeline>& film);

        bool operator==(const Artwork&) const = default;
    };

    // The exact recorded frame at each plate time, read on a worker thread; cancellable between frames.
    // An empty map opens nothing.
    static QCoro::Task<std::map<int, QImage>> stills(
        std::map<int, double> times, Recording recording, std::stop_token token);
    // The same, on the calling thread. A plate whose frame cannot be read fails with the no-video error.
    static std::map<int, QImage> readStills(
        const std::map<int, double>& times, const MediaAsset& asset, const std::stop_token& token);

    // `stills` maps plate numbers (1 hero, 2 left, 3 right) to still frames of the recording.
    FilmRenderer(const VudovaScene& scene, const std::map<int, QImage>& stills);

    // The frame at `time` from the recorded frame `live`, with the scene's overlay when asked.
    QImage image(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film, double time,
        bool includeOverlay) const;
    // Draws the frame at `time` straight into `target` (premultiplied ARGB32 of the canvas size); no overlay.
    void render(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film, double time,
        QImage& target) const;

    // True when frames are drawn on the GPU.
    bool onGpu() const { return m_gpu != nullptr; }

private:
    void draw(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film, double time,
        QImage& into) const;

    QSize m_size;
    const FilmGPU* m_gpu = nullptr;
    QImage m_stage;
    QImage m_chrome;
    std::map<int, QImage> m_plates;
    GpuTexture m_stageTexture;
    GpuTexture m_chromeTexture;
    std::map<int, GpuTexture> m_plateTextures;
};

} // namespace kestrava
