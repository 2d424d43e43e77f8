#pragma once

#include "model/ShotPlan.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace kestrava {

class Field;
class FocusPicture;
class KitButton;
class KitLabel;
class RefreshHub;
class Slider;
class VudovaModel;

// The directed shot of one scene: which scene, the director's note, the camera move, framing, transition and
// title layout as menus, the title text, and under "Focus and timing" the focus point and the two sliders. Every
// change is one named undo step of the camera style, quick changes of one control on one scene merging.
class SceneControls : public QWidget {
    Q_OBJECT
public:
    SceneControls(VudovaModel& model, RefreshHub& hub, const QUuid& id, int index, const ShotPlan& shot,
        QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    // Shows the stored shot at its position again, keeping the expanded group and the field's focus.
    void setShot(int index, const ShotPlan& shot);

    KitButton& scenes() const { return *scenes_; }
    KitButton& accent() const { return *accent_; }
    KitButton& camera() const { return *camera_; }
    KitButton& framing() const { return *framing_; }
    QWidget& transitionRow() const { return *transitionRow_; }
    KitButton& transition() const { return *transition_; }
    QWidget& titleRow() const { return *titleRow_; }
    KitButton& title() const { return *title_; }
    Field& headline() const { return *headline_; }
    const KitLabel& keepsCaption() const { return *keepsCaption_; }
    KitButton& disclosure() const { return *disclosure_; }
    QWidget& details() const { return *details_; }
    FocusPicture& picture() const { return *picture_; }
    Slider& landAt() const { return *landAt_; }
    Slider& travel() const { return *travel_; }

    void refresh();

private:
    // Writes a change of this scene's shot as the undo step `action`; none when the style holds no shot for it.
    void write(const QString& action, std::optional<QString> group, std::function<void(ShotPlan&)> change);
    template <typename E>
    KitButton* choice(const QString& label, QWidget*& row, std::function<std::optional<E>(const ShotPlan&)> read,
        const QString& action, std::function<void(ShotPlan&, E)> assign, QString (*name)(E));
    void fillScenes(QMenu& menu);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    const QUuid id_;
    int index_ = 0;
    ShotPlan shot_;
    KitButton* scenes_ = nullptr;
    KitButton* accent_ = nullptr;
    KitLabel* observation_ = nullptr;
    QWidget* cameraRow_ = nullptr;
    KitButton* camera_ = nullptr;
    QWidget* framingRow_ = nullptr;
    KitButton* framing_ = nullptr;
    QWidget* transitionRow_ = nullptr;
    KitButton* transition_ = nullptr;
    QWidget* titleRow_ = nullptr;
    KitButton* title_ = nullptr;
    Field* headline_ = nullptr;
    KitLabel* keepsCaption_ = nullptr;
    KitButton* disclosure_ = nullptr;
    QWidget* details_ = nullptr;
    FocusPicture* picture_ = nullptr;
    Slider* landAt_ = nullptr;
    Slider* travel_ = nullptr;
    // Menus refresh the marks of their options from the shot.
    std::vector<std::function<void()>> marks_;
};

} // namespace kestrava
