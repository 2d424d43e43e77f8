#pragma once

#include "ai/PlannerConfig.h"
#include "base/TaskHandle.h"
#include "capture/TranscriptionChoice.h"
#include "capture/WalkthroughEdit.h"
#include "capture/WalkthroughReview.h"
#include "capture/WalkthroughSession.h"
#include "model/FilmChoice.h"

#include <QMetaObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

// A finished take on its way into the project, with what came with it from its session.
struct WalkthroughTake {
    WalkthroughEdit edit;
    TranscriptionChoice transcribe;
    std::optional<QString> issue;
    // The session's camera-template choice for the new review; none keeps the review's own.
    std::optional<FilmChoice> film;
};

// What a walkthrough write takes with it when it starts, whatever happens to the model meanwhile.
struct WalkthroughWrite {
    std::shared_ptr<WalkthroughReview> review;
    WalkthroughBrief brief;
    DemoScript script;
    VideoLanguage language = VideoLanguage::match;
    FilmChoice film;
    PlannerConfig config;
    // The take carries a microphone track.
    bool hasMic = false;
    // An AI voice is wanted and can be made.
    bool voice = false;
};

// The walkthrough recording session and the review of its take.
struct EditorWalkthrough {
    std::shared_ptr<WalkthroughSession> walkthrough;
    std::shared_ptr<WalkthroughReview> walkthroughNotes;
    bool showsWalkthroughNotes = false;
    TaskHandle recognition;
    TaskHandle transcriptionTask;
    // Takes finished while the editing gate was closed, oldest first; each is installed once it opens.
    std::vector<WalkthroughTake> waitingTakes;
    // Watches the model's changes while takes wait.
    QMetaObject::Connection gateWatch;
    bool installQueued = false;
};

} // namespace kestrava
