#pragma once

#include "panels/script/ComposerState.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QStackedWidget;

namespace kestrava {

class ComposerFeedback;
class KitButton;
class Popover;
class PromptField;
class RefreshHub;
class VudovaModel;

// The prompt box at the foot of the script pane. In plan mode a send replaces the recording plan, in edit mode it
// asks the AI planner to revise the script; both prompts live in the model. A changed address shows "Load only"
// and "Create video" in place of the card. The feedback sits above.
class ScriptComposer : public QWidget {
    Q_OBJECT
public:
    ScriptComposer(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);
    ~ScriptComposer() override;

    bool editingPlan() const { return editingPlan_; }
    const ComposerState& state() const { return state_; }
    ComposerFeedback& feedback() const { return *feedback_; }
    PromptField& prompt() const { return *prompt_; }
    KitButton& modeMenu() const { return *mode_; }
    KitButton& suggestions() const { return *suggestions_; }
    KitButton& chip() const { return *chip_; }
    KitButton& send() const { return *send_; }
    KitButton& stop() const { return *stop_; }
    QWidget& spinner() const { return *spinner_; }
    KitButton& loadOnly() const { return *loadOnly_; }
    KitButton& create() const { return *create_; }
    QWidget& card() const { return *card_; }
    QWidget& addressRow() const { return *addressRow_; }
    // The planner settings popover while it shows.
    Popover* plannerSettings() const { return settings_; }

    // The one submit: plan mode plans, edit mode revises; nothing while it cannot submit.
    void submit();
    // Writes a suggestion's instruction into the edit prompt and focuses the field.
    void suggest(const QString& instruction);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMenu* modeItems();
    QMenu* suggestionItems();
    void followProject();
    void followSettingsFlag();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    bool editingPlan_ = false;
    ComposerState state_;
    ComposerFeedback* feedback_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* addressRow_ = nullptr;
    KitButton* loadOnly_ = nullptr;
    KitButton* create_ = nullptr;
    QWidget* card_ = nullptr;
    KitButton* mode_ = nullptr;
    KitButton* suggestions_ = nullptr;
    PromptField* prompt_ = nullptr;
    KitButton* chip_ = nullptr;
    QStackedWidget* trailing_ = nullptr;
    KitButton* send_ = nullptr;
    QWidget* stopRow_ = nullptr;
    KitButton* stop_ = nullptr;
    QWidget* spinner_ = nullptr;
    QAction* editScript_ = nullptr;
    QAction* directScenes_ = nullptr;
    QAction* planRecording_ = nullptr;
    QAction* writeWalkthrough_ = nullptr;
    QPointer<Popover> settings_;
    // What the mode rules last saw.
    bool hadRecording_ = false;
    bool wasRunning_ = false;
};

} // namespace kestrava
