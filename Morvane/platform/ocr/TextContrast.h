#pragma once

#include <QImage>

namespace kestrava::ocr {

// Interface pictures put text of either polarity on flat backgrounds of any colour, which a
// single global threshold cannot separate. These planes show, as dark ink on white, the
// pixels darker than their local background and those lighter than it; the background is
// the median of a neighbourhood, which keeps the edges of buttons and panels sharp.
struct TextContrast {
    QImage darker;
    QImage lighter;

    static TextContrast of(const QImage& picture);
};

} // namespace kestrava::ocr
