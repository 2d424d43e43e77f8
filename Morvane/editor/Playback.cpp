#include "editor/VudovaModel.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::pause()
{
    playback_.playTask.cancel();
    setIsPlaying(false);
}

void VudovaModel::seek(double time)
{
    if (isRunning())
        return;
    setPlayhead(std::clamp(time, 0.0, duration()));
}

void VudovaModel::setUpPlayback(const Recording&, bool refreshImages)
{
    playback_.playbackSetup.cancel();
    if (refreshImages)
        playback_.thumbnailTask.cancel();
    playback_.stripTask.cancel();
    seek(playback_.playhead);
}

} // namespace kestrava
