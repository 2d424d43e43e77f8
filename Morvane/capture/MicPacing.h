#pragma once

#include "model/DemoScript.h"
#include "model/MicrophoneTake.h"
#include "model/ProjectFile.h"
#include "model/Recording.h"
#include "model/VoiceClip.h"
#include "model/ZoomRegion.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <map>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// Cuts the long pauses out of a take with a microphone: keeps in every scene
// what was said and a short window around each click, and retimes everything
// that hangs on the scene timeline.
struct MicPacing {
    // A time range, seconds, lower ≤ upper.
    struct Range {
        double lower = 0;
        double upper = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    struct Edit {
        DemoScript script;
        Recording take;
        std::vector<ZoomRegion> regions;
        std::map<QUuid, VoiceClip> voice;
    };

    // The tightened project, or nothing without a microphone take, without
    // anything audible or when 0.15 s or less would go. Runs off the calling
    // thread. Throws MicrophoneTake::Issue, the media layer's errors, or
    // Cancelled.
    static QCoro::Task<std::optional<Edit>> shorten(ProjectFile project, std::stop_token token = {});

    // The same, on the calling thread.
    static std::optional<Edit> shortened(const ProjectFile& project, std::stop_token token = {});

    // Where the take's microphone is audible or a word was transcribed, on the
    // source timeline, joined.
    static std::vector<Range> audible(const MicrophoneTake& take, std::stop_token token = {});

    // The parts of a scene of `duration` seconds to keep, given what must be kept
    // in it.
    static std::vector<Range> intervals(const std::vector<Range>& ranges, double duration);

    // `ranges` sorted, with those closer than `bridge` merged.
    static std::vector<Range> joined(std::vector<Range> ranges, double bridge);
};

} // namespace kestrava
