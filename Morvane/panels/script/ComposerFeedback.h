#pragma once

#include "panels/script/FeedbackState.h"

#include <QPointer>
#include <QWidget>

namespace kestrava {

class KitButton;
class KitLabel;
class VudovaModel;

// The feedback above the composer card: a failure with "Dismiss" (and "Try another address…"), the running AI
// work, the last revision with "Undo", a video notice with its sign-in, settings and retry buttons, or the voice
// warning. It takes no room when it has nothing to show; the composer refreshes it, since a hidden view is not.
class ComposerFeedback : public QWidget {
    Q_OBJECT
public:
    explicit ComposerFeedback(VudovaModel& model, QWidget* parent = nullptr);

    const FeedbackState& state() const { return state_; }
    const KitLabel& message() const { return *message_; }
    KitButton& tryAnotherAddress() const { return *tryAnother_; }
    KitButton& dismiss() const { return *dismiss_; }
    KitButton& undo() const { return *undo_; }
    KitButton& signIn() const { return *signIn_; }
    KitButton& settings() const { return *settings_; }
    KitButton& tryAgain() const { return *tryAgain_; }

    void refresh();

private:
    void dismissed();

    QPointer<VudovaModel> model_;
    FeedbackState state_;
    QWidget* workingRow_ = nullptr;
    KitLabel* working_ = nullptr;
    KitLabel* message_ = nullptr;
    KitButton* tryAnother_ = nullptr;
    KitButton* undo_ = nullptr;
    KitButton* dismiss_ = nullptr;
    QWidget* noticeButtons_ = nullptr;
    KitButton* signIn_ = nullptr;
    KitButton* settings_ = nullptr;
    KitButton* tryAgain_ = nullptr;
};

} // namespace kestrava
