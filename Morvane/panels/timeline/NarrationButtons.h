#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

namespace kestrava {

class KitButton;
class Popover;
class RefreshHub;
class VudovaModel;

// What the voice track offers while no scene has narration: "Write with AI" for a recorded walkthrough whose
// review is not showing its notes, and "Add narration", which opens the line editor for the selected scene (the
// first when none is) in a popover below the button. Disabled while the document is locked or has no scenes.
class NarrationButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 42;

    // The editor of one scene's new line.
    using LineEditor = std::function<QWidget*(VudovaModel& model, const QUuid& step)>;

    NarrationButtons(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void setLineEditor(LineEditor editor);
    // Whether the voice track shows these buttons: no microphone narrates and no scene has narration.
    static bool shown(const VudovaModel& model);
    // The scene a new line is written for: the selected one, else the first; none without scenes.
    static std::optional<QUuid> sceneToNarrate(const VudovaModel& model);

    KitButton& addButton() const { return *add_; }
    // The scene whose line is being written, while the editor is open.
    std::optional<QUuid> addingLine() const { return addingLine_; }

    void refresh();

private:
    void addNarration();

    QPointer<VudovaModel> model_;
    RefreshHub* hub_ = nullptr;
    KitButton* write_ = nullptr;
    KitButton* add_ = nullptr;
    LineEditor editor_;
    QPointer<Popover> popover_;
    std::optional<QUuid> addingLine_;
};

} // namespace kestrava
