#pragma once

#include "panels/script/PaneState.h"
#include "shell/kit/Popover.h"

#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kestrava {

class CreationDetails;
class KitButton;
class PageReading;
class RefreshHub;
class ShotRow;
class TextLabel;
class VudovaModel;

// The editor window's left panel: a header with the title, the scene count and the description and add buttons,
// the scenes as rows (or the page being read, or the empty state), and at its foot the composer or, while a
// video is made, its progress. Rows are kept by scene id and follow the script's order.
class ScriptPane : public QWidget {
    Q_OBJECT
public:
    ScriptPane(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);
    ~ScriptPane() override;

    // The script composer shown at the foot when no video is being made; the pane takes ownership.
    void setComposer(QWidget* composer);

    const PaneState& state() const { return state_; }
    const TextLabel& title() const { return *title_; }
    const TextLabel& count() const { return *count_; }
    KitButton& descriptionButton() const { return *description_; }
    KitButton& addButton() const { return *add_; }
    // The rows in the script's order.
    const std::vector<ShotRow*>& rows() const { return rows_; }
    ShotRow* row(const QUuid& scene) const;
    QScrollArea& list() const { return *list_; }
    PageReading& pageReading() const { return *reading_; }
    CreationDetails& creationDetails() const { return *details_; }
    // The video-description popover while it shows.
    Popover* brief() const { return brief_; }

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitFoot();
    void reconcileRows();
    void toggleBrief();
    void addScene();
    void followSelection();
    void followLock();
    void scrollTo(const ShotRow& row);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    PaneState state_;
    TextLabel* title_ = nullptr;
    TextLabel* count_ = nullptr;
    KitButton* description_ = nullptr;
    KitButton* add_ = nullptr;
    QStackedWidget* middle_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* listContent_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    PageReading* reading_ = nullptr;
    QWidget* empty_ = nullptr;
    QStackedWidget* foot_ = nullptr;
    QWidget* composer_ = nullptr;
    CreationDetails* details_ = nullptr;
    std::vector<ShotRow*> rows_;
    QPointer<Popover> brief_;
    QVariantAnimation scroll_;
    // The last selection and lock seen, so that only their changes act.
    std::optional<QUuid> selection_;
    bool locked_ = false;
};

} // namespace kestrava
