#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kestrava {

// Captions at full opacity, each drawn once into a picture of its own and then copied onto every frame that
// shows it. Any number of threads may use one set at once; it keeps the `capacity` most recently used.
class CaptionLayers {
public:
    // A caption's picture and where its top left corner goes on the canvas; a null picture draws nothing.
    struct Layer {
        QPoint origin;
        QImage picture;
    };

    explicit CaptionLayers(size_t capacity);

    // The layer of `text`, from `make` the first time it is asked for.
    Layer find(const QString& text, const std::function<Layer()>& make);

private:
    struct Entry {
        QString text;
        Layer layer;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_; // the most recently used first
    size_t capacity_;
};

} // namespace kestrava
