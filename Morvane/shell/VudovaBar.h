#pragma once

#include "editor/VudovaModel.h"
#include "shell/UserDefaults.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QMenu;

namespace kestrava {

class KitButton;
class ModeSwitch;
class ProjectMenuButton;

// The editor window's top bar: the project menu, the undo and redo buttons, "Record", "New video" and the export
// button, with the mode switch (or, for a walkthrough take, the review button) centred over it.
class VudovaBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 58;

    // The project menu's chooser toggle reads and writes `defaults`.
    VudovaBar(VudovaModel& model, UserDefaults defaults, QWidget* parent = nullptr);

    // The undo and redo buttons, placed after the project menu; the bar takes ownership.
    void setEditHistory(QWidget* history);

    ProjectMenuButton& projectButton() const { return *project_; }
    QMenu& projectMenu() const { return *menu_; }
    KitButton& recordButton() const { return *record_; }
    KitButton& newVideoButton() const { return *newVideo_; }
    KitButton& exportButton() const { return *export_; }
    KitButton& reviewButton() const { return *review_; }
    ModeSwitch& modeSwitch() const { return *modes_; }

    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillMenu();
    void placeCentre();

    QPointer<VudovaModel> model_;
    UserDefaults defaults_;
    QHBoxLayout* row_ = nullptr;
    QWidget* history_ = nullptr;
    ProjectMenuButton* project_ = nullptr;
    QMenu* menu_ = nullptr;
    KitButton* record_ = nullptr;
    KitButton* newVideo_ = nullptr;
    KitButton* export_ = nullptr;
    KitButton* review_ = nullptr;
    ModeSwitch* modes_ = nullptr;
};

} // namespace kestrava
