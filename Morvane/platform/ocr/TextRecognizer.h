#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace kestrava::ocr {

// One line of recognised text.
struct TextLine {
    QString text;
    float confidence = 0; // 0 … 1
    QRectF box; // normalised to the picture: 0 … 1 on both axes, origin at the bottom left
};

// On-device text recognition of pictures, line by line, with English models. One recogniser
// serves one thread at a time; making one loads the models, so reuse it across pictures.
class TextRecognizer {
public:
    TextRecognizer();
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // False when the recognition models could not be loaded.
    bool isReady() const { return engine_ != nullptr; }

    // The lines of text in `image`, in reading order; with `region` (normalised, bottom-left
    // origin) only the text inside it, boxes still relative to the whole picture. Nothing when
    // the recogniser is not ready or the picture cannot be read.
    std::optional<std::vector<TextLine>> recognize(const QImage& image, std::optional<QRectF> region = std::nullopt);

private:
    struct EngineDeleter {
        void operator()(tesseract::TessBaseAPI* engine) const;
    };
    std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter> engine_;
};

} // namespace kestrava::ocr
