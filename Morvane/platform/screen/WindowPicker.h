#pragma once

#include "platform/screen/WindowList.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QObject;

namespace kestrava {

// Our own window chooser: a dialog listing the other applications' windows (thumbnail, title and owning
// application, front first) from which the user chooses one to record. Main thread only.
class WindowPicker {
public:
    struct Handlers {
        std::function<void(const DesktopWindow&)> chosen;
        std::function<void()> cancelled;
        // The picker cannot be shown (no X11 display); the text says why.
        std::function<void(QString)> failed;
    };

    explicit WindowPicker(Handlers handlers);
    ~WindowPicker();
    WindowPicker(const WindowPicker&) = delete;
    WindowPicker& operator=(const WindowPicker&) = delete;

    // Shows the dialog with the windows open now; does nothing while it is shown. A handler is called once
    // per presentation, after the dialog has closed.
    void present();
    // Takes the dialog off the screen without calling any handler.
    void close();
    bool isShown() const;
    // The dialog while it is shown (for tests and for placing it); null otherwise.
    QDialog* dialog() const;

private:
    void finish(std::optional<DesktopWindow> choice);

    Handlers handlers_;
    std::unique_ptr<QDialog> dialog_;
    // Carries a failure posted to the event loop; dropping it cancels the call.
    std::unique_ptr<QObject> pendingFailure_;
};

} // namespace kestrava
