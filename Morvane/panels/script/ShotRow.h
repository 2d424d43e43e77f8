#pragma once

#include "model/AspectRatio.h"
#include "model/DemoStep.h"
#include "shell/kit/PendingPicture.h"
#include "shell/kit/Popover.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>

#include <optional>

class QGraphicsOpacityEffect;

namespace kestrava {

class KitButton;
class RefreshHub;
class Spinner;
class StoryboardPicture;
class SymbolMark;
class TextLabel;
class VudovaModel;

// One scene of the script pane: its picture, title and meta line (or the failure of the last run), and the edit
// button. A click selects the scene, a click on the selected scene opens its inspector; the row can be dragged
// onto another row, carries the scene menu and shows the scene's editor popover while the model edits the scene
// there. It reads everything from the model by the scene's id. A picture of the window waits while the row's
// background is still fading to or from the selection colour.
class ShotRow : public QWidget, public PendingPicture {
    Q_OBJECT
public:
    // The least height of a row; a taller text column grows it.
    static constexpr int rowHeight = 59;

    ShotRow(VudovaModel& model, RefreshHub& hub, const QUuid& scene, QWidget* parent = nullptr);
    ~ShotRow() override;

    bool picturePending() const override { return selection_.state() == QAbstractAnimation::Running; }

    const QUuid& scene() const { return scene_; }
    // The one-based position the pane gives the row.
    void setNumber(int number);
    int number() const { return number_; }
    bool selected() const;
    bool hovered() const { return hovered_; }

    // The clickable part: the picture and the texts.
    QAbstractButton& face() const;
    KitButton& editButton() const { return *edit_; }
    const TextLabel& title() const { return *title_; }
    // The meta line's number and duration, and the failure message that replaces them.
    const TextLabel& numberText() const { return *numberText_; }
    const TextLabel& durationText() const { return *duration_; }
    const TextLabel& failure() const { return *failure_; }
    bool showsVoiceMark() const;
    bool showsEffectsMark() const;
    bool showsSpinner() const;
    // The editor popover while it shows.
    Popover* editor() const { return popover_; }

    // Runs the row's edit action: opens the scene inspector on the scene.
    void edit();
    // Handles a dropped text as a drop on this row; false when the drop is refused.
    bool drop(const QString& text);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Face;
    class Thumb;

    const DemoStep* step() const;
    void clicked();
    void startDrag();
    void refreshPicture();
    void followEditing();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    QUuid scene_;
    int number_ = 0;
    bool hovered_ = false;
    bool paintedSelected_ = false;
    // How far the background has come towards the hover and the selection colours, 0 … 1.
    QVariantAnimation hover_;
    QVariantAnimation selection_;
    // What the picture reads of the script: the scene's action, start and length, and the video's format.
    struct Framing {
        StepAction action;
        double start = 0;
        double duration = 0;
        AspectRatio aspect = AspectRatio::landscape;
        bool operator==(const Framing&) const = default;
    };
    std::optional<Framing> framing_;
    Face* face_ = nullptr;
    Thumb* thumb_ = nullptr;
    StoryboardPicture* picture_ = nullptr;
    SymbolMark* placeholder_ = nullptr;
    TextLabel* title_ = nullptr;
    QWidget* meta_ = nullptr;
    TextLabel* numberText_ = nullptr;
    TextLabel* duration_ = nullptr;
    SymbolMark* voiceMark_ = nullptr;
    SymbolMark* effectsMark_ = nullptr;
    TextLabel* failure_ = nullptr;
    KitButton* edit_ = nullptr;
    QGraphicsOpacityEffect* editOpacity_ = nullptr;
    Spinner* spinner_ = nullptr;
    QPointer<Popover> popover_;
};

} // namespace kestrava
