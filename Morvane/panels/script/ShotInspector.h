#pragma once

#include "panels/script/ShotInspectorState.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QCheckBox;

namespace kestrava {

class Field;
class KitButton;
class KitLabel;
class RefreshHub;
class SceneControls;
class VudovaModel;

// Scene direction: asks the AI director for one shot per scene (with an optional brief), shows the request while
// it runs with "Stop", reports the director's issue, and once the camera style holds a direction switches it on
// or off, offers a repeat pass and shows the selected scene's shot controls.
class ShotInspector : public QWidget {
    Q_OBJECT
public:
    ShotInspector(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    const ShotInspectorState& state() const { return state_; }
    bool repeatPass() const { return repeatPass_; }
    KitButton& stop() const { return *stop_; }
    const KitLabel& progress() const { return *progress_; }
    QCheckBox& enabled() const { return *enabled_; }
    KitButton& again() const { return *again_; }
    KitButton& chooseDirector() const { return *chooseDirector_; }
    KitButton& signIn() const { return *signIn_; }
    KitButton& useKey() const { return *useKey_; }
    KitButton& source() const { return *source_; }
    Field& brief() const { return *brief_; }
    KitButton& direct() const { return *direct_; }
    const KitLabel& tooMany() const { return *tooMany_; }
    const KitLabel& issue() const { return *issue_; }
    KitButton& dismiss() const { return *dismiss_; }
    // The selected scene's controls while they show.
    SceneControls* controls() const { return controls_; }

    void refresh();

private:
    void followTake();
    void showControls();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    ShotInspectorState state_;
    bool repeatPass_ = false;
    std::optional<QUrl> take_;
    QWidget* progressRow_ = nullptr;
    KitLabel* progress_ = nullptr;
    KitButton* stop_ = nullptr;
    QWidget* header_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    KitButton* again_ = nullptr;
    QWidget* controlsSlot_ = nullptr;
    SceneControls* controls_ = nullptr;
    KitButton* chooseDirector_ = nullptr;
    QWidget* signInRow_ = nullptr;
    KitButton* signIn_ = nullptr;
    KitButton* useKey_ = nullptr;
    QWidget* request_ = nullptr;
    KitButton* source_ = nullptr;
    Field* brief_ = nullptr;
    KitLabel* note_ = nullptr;
    KitButton* direct_ = nullptr;
    KitLabel* charges_ = nullptr;
    KitLabel* tooMany_ = nullptr;
    QWidget* issueRow_ = nullptr;
    KitLabel* issue_ = nullptr;
    KitButton* dismiss_ = nullptr;
};

} // namespace kestrava
