#pragma once

#include "editor/FileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace kestrava {

// The editor's file choosers as the desktop's open and save dialogs, window-modal over `window`. Tests give the
// model their own FileDialogs instead.
class FileChooser final : public FileDialogs {
public:
    explicit FileChooser(QWidget* window);

    QCoro::Task<std::optional<QString>> chooseFile(QString title, QStringList filters) override;
    QCoro::Task<std::optional<QString>> chooseDestination(
        QString title, QString suggestedName, QStringList filters) override;

private:
    QPointer<QWidget> window_;
};

} // namespace kestrava
