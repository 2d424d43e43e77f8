#pragma once

#include <QFont>

namespace kestrava {

// The interface faces: Inter for text, DejaVu Sans Mono where digits must line up. Sizes are device-independent
// pixels; Qt sets whole pixel sizes, so a half size rounds up.
struct Fonts {
    static QFont text(double pixels, QFont::Weight weight = QFont::Normal);
    static QFont mono(double pixels, QFont::Weight weight = QFont::Normal);
};

} // namespace kestrava
