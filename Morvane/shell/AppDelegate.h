#pragma once

#include "shell/QuitPrompt.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace kestrava {

class MorvaneApp;

// Finishes launching, asks before quitting and cleans up on termination.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(MorvaneApp& app);

    bool didLaunch() const { return didLaunch_; }
    // Launching has finished: the launch check runs and the front window comes forward, unless the application's
    // launch hook took the run over.
    void finishLaunching();
    // Opens the welcome window while the chooser is pending, else the editor, unless a window is shown.
    void launchCheck();
    // Opens the editor window unless a window is shown.
    void revealEditor();

    // The user asks to quit: quits at once, or asks first (the alert stays open until answered; asking
    // again meanwhile changes nothing). "Save…" quits once the save has succeeded.
    void requestTermination();
    // Quits now: the walkthrough session is abandoned, the model's work ended and the scratch folder removed.
    void terminate();
    // The alert of a pending quit question, if one shows.
    QMessageBox* prompt() const { return alert_; }

private:
    QuitPrompt::Facts facts() const;
    void answer(QuitPrompt::Choice choice);

    MorvaneApp& app_;
    bool didLaunch_ = false;
    bool saving_ = false;
    bool terminated_ = false;
    QPointer<QMessageBox> alert_;
};

} // namespace kestrava
