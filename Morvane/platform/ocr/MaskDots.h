#pragma once

#include <QImage>
#include <QRect>

namespace kestrava::ocr {

// Whether the ink inside `box` of a dark-on-white plane is nothing but solid round dots of one
// size, as tall as the box, the way password fields mask characters (specks of under three
// pixels aside). The recogniser reads such dots as letters ("eeoe"), which would let a masked
// secret through as a word.
bool holdsMaskDots(const QImage& plane, const QRect& box);

} // namespace kestrava::ocr
