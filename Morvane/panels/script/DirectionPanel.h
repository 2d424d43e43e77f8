#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrava {

class RefreshHub;
class ShotInspector;
class VudovaModel;

// The motion side panel: the shot inspector while the project has a recording. Long work disables the panel,
// except while scenes are being directed, so that their "Stop" stays in reach.
class DirectionPanel : public QWidget {
    Q_OBJECT
public:
    DirectionPanel(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // None while the project has no recording.
    ShotInspector* inspector() const { return inspector_; }

    void refresh();

private:
    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    ShotInspector* inspector_ = nullptr;
};

} // namespace kestrava
