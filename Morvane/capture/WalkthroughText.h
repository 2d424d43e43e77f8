#pragma once

#include <QImage>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>

namespace kestrava {

namespace ocr {
class TextRecognizer;
}

// Labels for walkthrough scenes: the filter every label passes, and the best label read from
// one picture of a take.
struct WalkthroughText {
    // `text` with its white space collapsed, or nothing when it is no usable label: too short
    // or long, without a letter, or looking like a password, token, number, path or address.
    static std::optional<QString> label(const QString& text);

    // The best label in `picture`: near `point` (normalised, bottom-left origin) when given,
    // else the most prominent text; never one whose lower-case form is in `used`.
    static std::optional<QString> candidate(ocr::TextRecognizer& recognizer, const QImage& picture,
        std::optional<QPointF> point, const QSet<QString>& used);
};

} // namespace kestrava
