#include "platform/ocr/TextRecognizer.h"

#include "platform/ocr/MaskDots.h"
#include "platform/ocr/TextContrast.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <string>

namespace kestrava::ocr {
namespace {

using ResultIteratorPtr = std::unique_ptr<tesseract::ResultIterator>;
using TextPtr = std::unique_ptr<char[]>;

// Small pictures (a region around a click) are enlarged so that interface text reaches the
// letter height the recogniser reads best.
constexpr int enlargeBelowWidth = 1000;
constexpr int assumedPixelsPerInch = 144;
constexpr QChar maskDot(0x2022);

double overlapRatio(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    if (common.isEmpty())
        return 0;
    const double shared = common.width() * common.height();
    return shared / (a.width() * a.height() + b.width() * b.height() - shared);
}

// Keeps the recogniser's OpenMP regions on the calling thread while it lives. Their workers spin against
// everything else the program runs, so a recognition took several times as long as on one thread. The
// regions ask for their thread counts outright, past omp_set_num_threads, and the runtime reads
// OMP_THREAD_LIMIT only when it loads, before main: no active parallel level is what holds them. The
// setting belongs to the calling thread and is put back.
class OnThisThread {
public:
    OnThisThread()
        : levels_(omp_get_max_active_levels())
    {
        omp_set_max_active_levels(0);
    }
    ~OnThisThread() { omp_set_max_active_levels(levels_); }
    OnThisThread(const OnThisThread&) = delete;
    OnThisThread& operator=(const OnThisThread&) = delete;

private:
    int levels_;
};

// Adds `line` unless a line of another plane covers the same place; the surer one stays.
void merge(std::vector<TextLine>& lines, TextLine line)
{
    for (TextLine& kept : lines) {
        if (overlapRatio(kept.box, line.box) >= 0.5) {
            if (line.confidence > kept.confidence)
                kept = std::move(line);
            return;
        }
    }
    lines.push_back(std::move(line));
}

} // namespace

void TextRecognizer::EngineDeleter::operator()(tesseract::TessBaseAPI* engine) const
{
    engine->End();
    delete engine;
}

TextRecognizer::TextRecognizer()
{
    std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter> engine(new tesseract::TessBaseAPI);
    engine->SetVariable("debug_file", "/dev/null");
    // No dictionary correction: labels are names, codes and short phrases read as they stand.
    const std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
    const std::vector<std::string> values{"0", "0"};
    if (engine->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
        return;
    engine->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    engine_ = std::move(engine);
}

TextRecognizer::~TextRecognizer() = default;

std::optional<std::vector<TextLine>> TextRecognizer::recognize(const QImage& image, std::optional<QRectF> region)
{
    if (!engine_ || image.isNull())
        return std::nullopt;
    const int width = image.width();
    const int height = image.height();
    QRect area = image.rect();
    if (region) {
        const QRectF unit = region->normalized().intersected(QRectF(0, 0, 1, 1));
        if (unit.isEmpty())
            return std::vector<TextLine>{};
        area = QRectF(
            unit.x() * width, (1 - unit.y() - unit.height()) * height, unit.width() * width, unit.height() * height)
                   .toAlignedRect()
                   .intersected(image.rect());
        if (area.isEmpty())
            return std::vector<TextLine>{};
    }
    QImage part = image.copy(area);
    const int scale = part.width() < enlargeBelowWidth ? 2 : 1;
    if (scale != 1)
        part
            = part.scaled(part.width() * scale, part.height() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const TextContrast planes = TextContrast::of(part);

    const OnThisThread alone;
    std::vector<TextLine> lines;
    for (const QImage* plane : {&planes.darker, &planes.lighter}) {
        engine_->SetImage(
            plane->constBits(), plane->width(), plane->height(), 1, static_cast<int>(plane->bytesPerLine()));
        engine_->SetSourceResolution(assumedPixelsPerInch * scale);
        if (engine_->Recognize(nullptr) != 0)
            return std::nullopt;
        ResultIteratorPtr it(engine_->GetIterator());
        if (!it || it->Empty(tesseract::RIL_WORD))
            continue;
        // Lines are put together word by word, so that masked words read as dots.
        QString text;
        do {
            const TextPtr word(it->GetUTF8Text(tesseract::RIL_WORD));
            QString content = word ? QString::fromUtf8(word.get()) : QString();
            int left = 0, top = 0, right = 0, bottom = 0;
            if (it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)
                && holdsMaskDots(*plane, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))))
                content = QString(maskDot).repeated(std::max<qsizetype>(1, content.size()));
            if (!text.isEmpty() && !content.isEmpty())
                text += QLatin1Char(' ');
            text += content;
            if (!it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD))
                continue;
            text = text.trimmed();
            if (!text.isEmpty() && it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
                const double x0 = area.x() + double(left) / scale;
                const double x1 = area.x() + double(right) / scale;
                const double y0 = area.y() + double(top) / scale;
                const double y1 = area.y() + double(bottom) / scale;
                const QRectF box(x0 / width, 1 - y1 / height, (x1 - x0) / width, (y1 - y0) / height);
                const float confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
                merge(lines, TextLine{text, confidence, box});
            }
            text.clear();
        } while (it->Next(tesseract::RIL_WORD));
    }
    engine_->Clear();
    // Reading order across both planes: top to bottom, then left to right.
    std::stable_sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
        const double topA = a.box.y() + a.box.height();
        const double topB = b.box.y() + b.box.height();
        if (topA != topB)
            return topA > topB;
        return a.box.x() < b.box.x();
    });
    return lines;
}

} // namespace kestrava::ocr
