/*
 * Scales a camera pose toward neutral, moving zoom toward 1 instead of 0 and dropping the glint
 * only when the factor is exactly 0.
 */
#include "render/FilmShot.h"

namespace kestrava {

void FilmShot::attenuate(double factor, bool portrait)
{
    yaw *= factor * (portrait ? 0.78 : 1);
    pitch *= factor * (portrait ? 0.62 : 1);
    roll *= factor * (portrait ? 0.58 : 1);
    zoom = 1 + (portrait ? 0.74 : 1) * factor * (zoom - 1);
    x *= factor;
    y *= factor;
    aim *= factor;
    shade *= factor;
    focusBlur *= factor;
    lift *= factor;
    layers *= factor;
    if (factor == 0)
        sweep = -1;
}

} // namespace kestrava
