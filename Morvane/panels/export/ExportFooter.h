#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace kestrava {

class ExportPopover;
class KitButton;
class RefreshHub;
class VudovaModel;

// The bottom strip of the export popover: the export actions, the progress of a running export with its cancel
// button, "Export again" and "Done" after one, and the sentence of a failed one.
class ExportFooter : public QWidget {
    Q_OBJECT
public:
    ExportFooter(ExportPopover& popover, VudovaModel& model, RefreshHub& hub);

    // The button Return presses in the current state, if any.
    KitButton* defaultButton() const;
    void refresh();

private:
    ExportPopover& popover_;
    QPointer<VudovaModel> model_;
    QWidget* exporting_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* percent_ = nullptr;
    QWidget* done_ = nullptr;
    KitButton* finish_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* actions_ = nullptr;
    KitButton* record_ = nullptr;
    KitButton* share_ = nullptr;
    KitButton* export_ = nullptr;
};

} // namespace kestrava
