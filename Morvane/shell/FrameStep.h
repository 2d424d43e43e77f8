#pragma once

#include "model/ExportSettings.h"

namespace kestrava {

// Where "Previous Frame" (`sign` -1) and "Next Frame" (+1) move the playhead from `time`: one frame of the
// export's rate (a GIF's at most 20), a rate below 1 stepping as 1. The model clamps the result to the video.
double frameStep(double time, int sign, const ExportSettings& settings);

} // namespace kestrava
