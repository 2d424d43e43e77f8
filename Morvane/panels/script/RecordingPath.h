#pragma once

#include "model/PlannerSource.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace kestrava {

class RefreshHub;
class VudovaModel;

// The stages of a video being made, from reading the website to the preview, in the timeline's place while the
// video has no scenes yet.
class RecordingPath : public QWidget {
    Q_OBJECT
public:
    static constexpr int pathHeight = 64;

    enum class State { next, inProgress, complete };
    struct Stage {
        QString title;
        State state = State::next;
        bool operator==(const Stage&) const = default;
    };
    struct Setup {
        bool autoVoice = false;
        bool hasVoiceKey = false;
        QString voiceID;
        QString voiceModel;
        PlannerSource plannerSource = PlannerSource::builtIn;
        bool needsSignIn = false;
    };

    RecordingPath(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // Whether the video will be narrated, so that the path shows that stage.
    static bool narrated(const Setup& setup);
    static std::vector<Stage> stages(bool pageRead, bool narrated);
    // What the stage's accessibility value says: "Next", "In progress", "Complete".
    static QString stateText(State state);

    const std::vector<Stage>& shown() const { return shown_; }
    void refresh();

private:
    void rebuild();

    QPointer<VudovaModel> model_;
    QHBoxLayout* row_ = nullptr;
    std::vector<Stage> shown_;
};

} // namespace kestrava
