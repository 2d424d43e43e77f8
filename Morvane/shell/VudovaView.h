#pragma once

#include "editor/VudovaModel.h"
#include "shell/UserDefaults.h"
#include "shell/WorkRow.h"
#include "shell/kit/RefreshHub.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QBoxLayout;
#include <QMessageBox>

namespace kestrava {

class AppMenus;
class FadingPicture;
class KeyFilter;
class SceneInspector;
class ToolRail;
class VudovaBar;

// The editor window: the top bar, the work row (left column, stage, side panel, tool rail) and the timeline,
// with the walkthrough desk laid over everything while a walkthrough session exists. It keeps no project state:
// which columns show follows the model's flags. The views of the work row are placed into its slots; a slot
// left empty shows nothing.
class VudovaView : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumContent{1120, 720};

    // `quit` asks the application to quit (the File menu's Quit); the menus' chooser toggle writes `defaults`.
    VudovaView(VudovaModel& model, UserDefaults defaults, std::function<void()> quit);
    ~VudovaView() override;

    // Slots of the work row and the timeline; the window takes ownership.
    void setScriptPane(QWidget* pane);
    void setReviewSidebar(QWidget* sidebar);
    void setStage(QWidget* stage);
    void setTimeline(QWidget* timeline);
    // Shown in the timeline's place while a video is being made and has no scenes yet.
    void setRecordingPath(QWidget* path);
    // The motion, music, effects and style panels (the scene inspector is the window's own).
    void setSidePanel(WorkRow::Panel panel, QWidget* view);
    // Laid over the whole window while a walkthrough session exists.
    void setWalkthroughDesk(QWidget* desk);

    AppMenus& menus() const { return *menus_; }
    // Keeps the window's views current with the model's notices; the views placed in the slots watch it too.
    RefreshHub& hub() { return hub_; }
    // The top bar; its edit-history slot takes the undo and redo buttons.
    VudovaBar& bar() const { return *bar_; }
    ToolRail& rail() const { return *rail_; }
    // The Scene tool's panel; its step-editor factory makes the inline scene editor.
    SceneInspector& sceneInspector() const { return *inspector_; }
    VudovaModel& model() const { return *model_; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A slot of the work row: a fixed-width column holding at most one view.
    QWidget* column(int width);
    // Puts `view` in `slot`, in panel chrome when `framed`.
    void place(QWidget* slot, QWidget* view, bool framed = true);
    void showFileError();

    QPointer<VudovaModel> model_;
    AppMenus* menus_ = nullptr;
    std::unique_ptr<KeyFilter> keys_;
    QWidget* layout_ = nullptr;
    QBoxLayout* row_ = nullptr;
    QWidget* left_[3] = {};
    QWidget* stage_ = nullptr;
    std::map<WorkRow::Panel, QWidget*> panels_;
    VudovaBar* bar_ = nullptr;
    ToolRail* rail_ = nullptr;
    QWidget* railColumn_ = nullptr;
    SceneInspector* inspector_ = nullptr;
    std::optional<bool> graphite_;
    QWidget* timeline_ = nullptr;
    QWidget* timelineSlot_ = nullptr;
    QWidget* pathSlot_ = nullptr;
    QPointer<QWidget> desk_;
    FadingPicture* deskLeaving_ = nullptr;
    QPointer<QMessageBox> fileAlert_;
    RefreshHub hub_;
};

} // namespace kestrava
