#pragma once

#include "base/TaskHandle.h"
#include "capture/WalkthroughReview.h"
#include "capture/WalkthroughSession.h"

#include <memory>

namespace kestrava {

// The walkthrough recording session and the review of its take.
struct EditorWalkthrough {
    std::shared_ptr<WalkthroughSession> walkthrough;
    std::shared_ptr<WalkthroughReview> walkthroughNotes;
    bool showsWalkthroughNotes = false;
    TaskHandle recognition;
    TaskHandle transcriptionTask;
};

} // namespace kestrava
