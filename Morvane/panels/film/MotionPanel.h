#pragma once

#include "panels/film/MotionState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace kestrava {

class FilmContactSheet;
class KitButton;
class KitLabel;
class MotionControls;
class MotionOption;
class RefreshHub;
class VudovaModel;

// The editor window's side panel for the camera template: the scene direction while the project has a recording,
// the template collection, its templates, "Original", the AI's pick, and the active style's controls. It keeps no
// project state; every change goes through the model as one named undo step.
class MotionPanel : public QWidget {
    Q_OBJECT
public:
    // Makes the scene-direction block shown at the top while the project has a recording.
    using Direction = std::function<QWidget*()>;

    MotionPanel(VudovaModel& model, RefreshHub& hub, Direction direction = {}, QWidget* parent = nullptr);
    ~MotionPanel() override;

    const MotionState& state() const { return state_; }
    KitButton& original() const { return *original_; }
    KitButton& close() const { return *close_; }
    KitButton& collection() const { return *collection_; }
    QMenu& collections() const { return *collections_; }
    KitButton& side() const { return *side_; }
    MotionControls& controls() const { return *controls_; }
    QWidget& column() const { return *column_; }
    // The scene-direction block; none without a recording.
    QWidget* direction() const { return direction_; }
    // The rows of the shown collection, in order.
    std::vector<MotionOption*> options() const;
    std::optional<FilmTemplate> hover() const { return hover_; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header();
    QWidget* collectionRow();
    void fillCollections();
    void showDirection(bool recorded);
    void showOptions();
    void setHover(FilmTemplate film, bool inside);
    MotionState::Inputs inputs() const;

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    Direction makeDirection_;
    MotionState state_;
    // The active template last seen, so that a change of it brings its collection into view.
    std::optional<FilmTemplate> seen_;
    bool appeared_ = false;
    std::optional<FilmTemplate> hover_;
    std::optional<FilmGoal> listed_;

    KitButton* original_ = nullptr;
    KitButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QWidget* directionSlot_ = nullptr;
    QWidget* direction_ = nullptr;
    KitButton* collection_ = nullptr;
    QMenu* collections_ = nullptr;
    KitButton* side_ = nullptr;
    FilmContactSheet* list_ = nullptr;
    std::map<FilmTemplate, MotionOption*> rows_;
    KitLabel* note_ = nullptr;
    QWidget* controlsLine_ = nullptr;
    MotionControls* controls_ = nullptr;
};

} // namespace kestrava
