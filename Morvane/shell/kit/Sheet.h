#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <functional>

namespace kestrava {

// A window-modal dialog over the editor window. Return and Enter press its default button, though kit buttons are
// painted ones; Escape, the window manager's close button and `reject()` close it unless closing is blocked.
class Sheet : public QDialog {
    Q_OBJECT
public:
    explicit Sheet(QWidget* window);

    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const { return defaultButton_; }
    // While `blocked` answers true the user cannot close the sheet (an export running, say).
    void setCloseBlocked(std::function<bool()> blocked);
    bool closeBlocked() const { return blocked_ && blocked_(); }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QAbstractButton> defaultButton_;
    std::function<bool()> blocked_;
};

} // namespace kestrava
