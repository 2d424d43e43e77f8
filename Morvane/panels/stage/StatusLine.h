#pragma once

#include "panels/stage/StatusShown.h"
#include "shell/kit/TabularLabel.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kestrava {

class FramingPicker;
class KitButton;
class RefreshHub;
class Spinner;
class VudovaModel;

// The stage header's one line on what the editor is doing or what went wrong (StatusShown), with its two actions
// (dismiss a failed run, go to the first failed scene) and the framing picker of a recording made for another shape.
class StatusLine : public QWidget {
    Q_OBJECT

public:
    StatusLine(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    const StatusShown& shown() const { return shown_; }
    KitButton& dismissButton() const { return *dismiss_; }
    KitButton& failedButton() const { return *failed_; }
    FramingPicker& framingPicker() const { return *framing_; }
    QLabel& textLabel() const { return *text_; }

private:
    void refresh();

    QPointer<VudovaModel> model_;
    StatusShown shown_;
    Spinner* spinner_ = nullptr;
    QLabel* warning_ = nullptr;
    TabularLabel* text_ = nullptr;
    KitButton* dismiss_ = nullptr;
    KitButton* failed_ = nullptr;
    FramingPicker* framing_ = nullptr;
};

} // namespace kestrava
