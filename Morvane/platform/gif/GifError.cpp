/*
 * Picks the fixed sentence for each kind of failure; writeFailed leaves the switch and takes the
 * last one, so what() never returns null.
 */
#include "platform/gif/GifError.h"

namespace kestrava {

GifError::GifError(Kind kind, std::string detail)
    : kind_(kind)
    , detail_(std::move(detail))
{
}

const char* GifError::what() const noexcept
{
    switch (kind_) {
    case Kind::cannotCreate:
        return "The GIF file could not be created.";
    case Kind::badFrame:
        return "A frame of the GIF could not be made.";
    case Kind::writeFailed:
        break;
    }
    return "The GIF file could not be written.";
}

} // namespace kestrava
