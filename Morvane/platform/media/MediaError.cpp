#include "platform/media/MediaError.h"

namespace kestrava {

MediaError::MediaError(Kind kind, std::string detail)
    : kind_(kind)
    , detail_(std::move(detail))
{
}

const char* MediaError::what() const noexcept
{
    switch (kind_) {
    case Kind::unsupported:
        return "This kind of media file is not supported.";
    case Kind::unreadable:
        return "The media file could not be read.";
    case Kind::noVideo:
        return "The media file has no video.";
    case Kind::noAudio:
        return "The media file has no sound.";
    case Kind::refused:
        return "The media file refers to other files or addresses, which is not allowed.";
    case Kind::badInput:
        return "The media operation was given values it cannot use.";
    case Kind::encoder:
        return "The media file could not be written.";
    case Kind::noSpace:
        return "There is not enough disk space to write the media file.";
    case Kind::tooLarge:
        return "The media file is too large for the disk it is written to.";
    }
    return "The media file could not be read.";
}

} // namespace kestrava
