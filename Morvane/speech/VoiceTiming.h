#pragma once

#include "model/DemoScript.h"
#include "model/Scratch.h"
#include "model/VoiceClip.h"

#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kestrava {

// One voice clip placed on the film timeline for mixing.
struct VoiceCue {
    QUrl url;
    double start = 0;
    // Seconds on the film timeline where the clip falls silent, when it must stop before its audio ends.
    std::optional<double> end;
    // Keeps a scratch file alive while the cue exists.
    std::optional<Scratch::Media> media;

    bool operator==(const VoiceCue&) const = default;
};

// Where narration clips play and how the steps are timed around them. Pure functions.
struct VoiceTiming {
    using Clips = std::map<QUuid, VoiceClip>;

    struct Placed {
        VoiceClip clip;
        double start = 0; // seconds on the film timeline
        // The end of its scene, for a clip that starts before its scene and would run past its end.
        std::optional<double> end;
    };

    // The clips of the script's steps with their starts and cuts, sorted by start (script order on ties).
    static std::vector<Placed> placed(const Clips& clips, const DemoScript& script);

    // The steps whose clips run more than 5 ms into the next clip or past the end of the script.
    static std::set<QUuid> conflicts(const Clips& clips, const DemoScript& script);

    // The script with every voiced step lengthened, in tenths of a second, until its clip fits.
    static DemoScript fit(const DemoScript& script, const Clips& clips);

    // The script re-timed around runs of linked, current clips; the clips of those runs get new
    // offsets and paces in `clips`.
    static DemoScript paced(const DemoScript& script, Clips& clips, bool preserveMic);

    // Total ticks (1/600 s) of a run of steps that speaks `spoken` seconds, and each step's share.
    static std::pair<std::int64_t, std::vector<std::int64_t>> pictureBudget(
        const std::vector<DemoStep>& run, double spoken);
};

} // namespace kestrava
