#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

namespace kestrava {

// A question or a notice over a window, in the kit's look; texts are shown as plain text.
class Alert {
public:
    struct Button {
        QString text;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        std::function<void()> pressed;
        bool isDefault = false;
    };

    // Opens window-modally over `window` and returns at once; each button runs its action, and the alert deletes
    // itself when it closes. Escape presses the button with the reject role, when there is one.
    static QMessageBox* open(QWidget* window, const QString& title, const QString& text, std::vector<Button> buttons,
        const QString& details = {});
};

} // namespace kestrava
