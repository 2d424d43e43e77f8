#pragma once

#include "editor/VudovaModel.h"

#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace kestrava {

// The side panel of the rail's Scene tool: the scene editor of the selected scene, or "Select a scene" when none is
// selected. The editor is disabled while the document is locked.
class SceneInspector : public QScrollArea {
    Q_OBJECT
public:
    // Makes the inline editor of one scene.
    using StepEditor = std::function<std::unique_ptr<QWidget>(const QUuid& step)>;

    explicit SceneInspector(VudovaModel& model, QWidget* parent = nullptr);

    void setStepEditor(StepEditor editor);
    // The scene the editor shows; none for the empty state.
    std::optional<QUuid> shownStep() const { return shown_; }
    void refresh();

private:
    QPointer<VudovaModel> model_;
    StepEditor editor_;
    std::optional<QUuid> shown_;
    bool built_ = false;
};

} // namespace kestrava
