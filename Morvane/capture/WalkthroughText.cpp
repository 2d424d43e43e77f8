#include "capture/WalkthroughText.h"

#include "base/Text.h"
#include "base/Worker.h"
#include "platform/media/FrameReader.h"
#include "platform/ocr/TextRecognizer.h"

#include <QRegularExpression>

#include <cmath>

namespace kestrava {
namespace {

constexpr qsizetype minLabelLength = 2;
constexpr qsizetype maxLabelLength = 56;
constexpr qsizetype maxLabelWords = 8;
constexpr float minConfidence = 0.35f;

// Region of interest around a click, normalised.
constexpr double regionHalfWidth = 0.22;
constexpr double regionHalfHeight = 0.075;
// Largest gaps between a click and a text box that still count as near.
constexpr double maxGapX = 0.1;
constexpr double maxGapY = 0.039;

// Pictures are read at most this large, from a little before to a little after
// the cue.
const QSize maxPictureSize(1880, 1400);
constexpr double toleranceBefore = 0.15;
constexpr double toleranceAfter = 0.07;
constexpr double pictureTimeScale = 600;

bool hasLetter(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

bool hasForbiddenCharacter(const QString& text)
{
    static const QString forbidden = QStringLiteral("@/:\\=\u2022\u00B7*\u25CF\u2026");
    for (const QChar c : forbidden) {
        if (text.contains(c))
            return true;
    }
    return false;
}

const QRegularExpression& secretPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\d{4,}|[A-Za-z0-9._-]{21,}|\\w[.]\\w|(?:password|"
                                                           "passwort|secret|sign in|otp|keychain|token|"
                                                           "card number|api key)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

std::optional<QString> WalkthroughText::label(const QString& text)
{
    const QString s = text.simplified();
    const qsizetype length = text::graphemeCount(s);
    if (length < minLabelLength || length > maxLabelLength)
        return std::nullopt;
    if (s.count(QLatin1Char(' ')) + 1 > maxLabelWords)
        return std::nullopt;
    if (!hasLetter(s) || hasForbiddenCharacter(s))
        return std::nullopt;
    if (secretPattern().match(s).hasMatch())
        return std::nullopt;
    return s;
}

std::vector<WalkthroughCue> WalkthroughText::readNow(
    std::vector<WalkthroughCue> cues, const Recording& take, std::stop_token token)
{
    std::optional<FrameReader> reader;
    try {
        reader.emplace(MediaFile{take.rawURL.toLocalFile()}, maxPictureSize);
    } catch (const std::exception&) {
        return cues;
    }
    ocr::TextRecognizer recognizer;
    QSet<QString> used;
    for (WalkthroughCue& cue : cues) {
        if (token.stop_requested())
            break;
        if (!cue.readFromImage || !cue.label.isEmpty())
            continue;
        std::optional<QImage> picture;
        try {
            const double time = std::round(cue.sourceTime * pictureTimeScale) / pictureTimeScale;
            picture = reader->frame(time, toleranceBefore, toleranceAfter);
        } catch (const std::exception&) {
        }
        if (!picture)
            continue;
        std::optional<QPointF> point;
        if (cue.point)
            point = QPointF(cue.point->x() / take.viewport.width(), 1 - cue.point->y() / take.viewport.height());
        if (const auto label = candidate(recognizer, *picture, point, used)) {
            cue.label = *label;
            used.insert(label->toLower());
        }
    }
    return cues;
}

QCoro::Task<std::vector<WalkthroughCue>> WalkthroughText::read(
    std::vector<WalkthroughCue> cues, Recording take, std::stop_token token)
{
    // Cancellation returns the labels read so far, so the worker itself is never
    // cut short.
    auto work = [cues = std::move(cues), take = std::move(take), token](
                    std::stop_token) mutable { return readNow(std::move(cues), take, token); };
    co_return co_await onWorker(std::stop_token{}, std::move(work));
}

std::optional<QString> WalkthroughText::candidate(
    ocr::TextRecognizer& recognizer, const QImage& picture, std::optional<QPointF> point, const QSet<QString>& used)
{
    std::optional<QRectF> region;
    if (point) {
        // A click that cannot be placed (an empty viewport) is near nothing.
        if (!std::isfinite(point->x()) || !std::isfinite(point->y()))
            return std::nullopt;
        region = QRectF(
            point->x() - regionHalfWidth, point->y() - regionHalfHeight, 2 * regionHalfWidth, 2 * regionHalfHeight)
                     .intersected(QRectF(0, 0, 1, 1));
        if (region->isEmpty())
            return std::nullopt;
    }
    const auto lines = recognizer.recognize(picture, region);
    if (!lines)
        return std::nullopt;

    std::optional<QString> best;
    double bestScore = 0;
    for (const ocr::TextLine& line : *lines) {
        if (!(line.confidence > minConfidence))
            continue;
        const auto text = label(line.text);
        if (!text || used.contains(text->toLower()))
            continue;
        const QRectF& b = line.box;
        const QPointF middle = b.center();
        double score = 0;
        if (point) {
            const double dx = std::max(std::abs(middle.x() - point->x()) - b.width() * 0.5, 0.0);
            const double dy = std::max(std::abs(middle.y() - point->y()) - b.height() * 0.5, 0.0);
            if (!(dx < maxGapX && dy < maxGapY))
                continue;
            score = 1 - std::sqrt(dx * dx + (3 * dy) * (3 * dy)) - std::abs(middle.y() - point->y());
        } else {
            if (!(0.16 < middle.y() && middle.y() < 0.96))
                continue;
            score = b.height() * 10 + std::min(b.width(), 0.35) + middle.y() * 0.06;
        }
        if (!best || score > bestScore) {
            best = text;
            bestScore = score;
        }
    }
    return best;
}

} // namespace kestrava
