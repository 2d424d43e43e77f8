#pragma once

#include "base/TaskHandle.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace kestrava {

class DesktopServices;
class ExportFooter;
class ExportSettingsRows;
class FramingPicker;
class KitButton;
class RefreshHub;
class SharePanel;
class VudovaModel;

// The export sheet's content: what will be exported (preview, size, notices) and its settings, or after an export
// the saved movie and the ways to pass it on, over the footer's actions. It keeps only the view state of one
// showing: whether the running export posts to X, the last share failure and whether the file was copied.
class ExportPopover : public QWidget {
    Q_OBJECT
public:
    // In an `isolated` session (a snapshot or test run) nothing outside the application is opened or revealed and
    // the saved movie plays without sound.
    ExportPopover(VudovaModel& model, RefreshHub& hub, DesktopServices& desktop, bool isolated);

    bool openXOnSave() const { return openXOnSave_; }
    const std::optional<QString>& shareError() const { return shareError_; }
    bool copied() const { return copied_; }

    // Closes the sheet.
    void dismiss();
    // Back to the settings after a finished export.
    void exportAgain();
    // Asks where to save and starts the export there; `share` posts the file to X once it is saved.
    void chooseDestination(bool share);
    // Reveals the saved file and opens a new post on X.
    void shareOnX(const QUrl& file);
    // Puts the saved file on the clipboard.
    void copy(const QUrl& file);
    void openWith(const QUrl& file);
    void email(const QUrl& file);
    // Reveals the file in the file manager.
    void reveal(const QUrl& file);

    // Told which button Return presses whenever that changes.
    void setDefaultHook(std::function<void(QAbstractButton*)> hook);
    void defaultChanged();

    ExportFooter& footer() const { return *footer_; }
    ExportSettingsRows& settingsRows() const { return *settings_; }
    // The size row: the output size and length, and the estimated file size.
    const QLabel& sizeText() const { return *sizeText_; }
    const QLabel& estimate() const { return *estimate_; }

private:
    void refresh();
    // Shows the saved page for `file`, built anew for each file.
    void showSaved(const QUrl& file);
    void shareChanged();
    void setShareError(std::optional<QString> error);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    DesktopServices& desktop_;
    const bool isolated_;
    bool openXOnSave_ = false;
    std::optional<QString> shareError_;
    bool copied_ = false;
    // The saved file the last refresh saw, so that only a change counts.
    QUrl savedFile_;
    QLabel* title_ = nullptr;
    KitButton* close_ = nullptr;
    QStackedWidget* left_ = nullptr;
    QStackedWidget* right_ = nullptr;
    QWidget* previewPage_ = nullptr;
    QWidget* savedPage_ = nullptr;
    SharePanel* share_ = nullptr;
    QLabel* sizeText_ = nullptr;
    QLabel* estimate_ = nullptr;
    FramingPicker* framing_ = nullptr;
    QLabel* notice_ = nullptr;
    ExportSettingsRows* settings_ = nullptr;
    ExportFooter* footer_ = nullptr;
    std::function<void(QAbstractButton*)> defaultHook_;
    TaskHandle dialog_;
};

} // namespace kestrava
