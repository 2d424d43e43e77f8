#pragma once

#include "capture/WalkthroughCue.h"
#include "model/Recording.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

namespace ocr {
class TextRecognizer;
}

// Labels for walkthrough scenes: the filter every label passes, and the best
// label read from one picture of a take.
struct WalkthroughText {
    // `cues` with the missing labels of window scenes read from the take's
    // pictures, in the same order; a label names at most one scene. Decodes off
    // the calling thread; never fails, and when `token` is stopped returns what
    // was read so far.
    static QCoro::Task<std::vector<WalkthroughCue>> read(
        std::vector<WalkthroughCue> cues, Recording take, std::stop_token token = {});
    // The same, on the calling thread.
    static std::vector<WalkthroughCue> readNow(
        std::vector<WalkthroughCue> cues, const Recording& take, std::stop_token token = {});

    // `text` with its white space collapsed, or nothing when it is no usable
    // label: too short or long, without a letter, or looking like a password,
    // token, number, path or address.
    static std::optional<QString> label(const QString& text);

    // The best label in `picture`: near `point` (normalised, bottom-left origin)
    // when given, else the most prominent text; never one whose lower-case form
    // is in `used`.
    static std::optional<QString> candidate(ocr::TextRecognizer& recognizer, const QImage& picture,
        std::optional<QPointF> point, const QSet<QString>& used);
};

} // namespace kestrava
