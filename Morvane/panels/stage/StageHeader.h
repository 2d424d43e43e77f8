#pragma once

#include "panels/stage/HeaderSlots.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace kestrava {

class AddressBox;
class FormatPicker;
class KitButton;
class RefreshHub;
class StatusLine;
class VudovaModel;

// The bar above the stage canvas: the context slot (framing hint, page address, camera template or export size),
// the status line, the save slot ("Save MP4" or its progress note), and at the trailing edge the action slot
// ("Cancel" of a starting creation, or the format picker). Its only state of its own is the address field's focus.
class StageHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 48;

    StageHeader(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    const HeaderSlots& slots() const { return slots_; }
    AddressBox& address() const { return *address_; }
    KitButton& framingHint() const { return *hint_; }
    KitButton& appliedTemplate() const { return *applied_; }
    KitButton& templateButton() const { return *template_; }
    QLabel& exportSize() const { return *size_; }
    StatusLine& status() const { return *status_; }
    KitButton& saveButton() const { return *save_; }
    QWidget& preparingNote() const { return *preparing_; }
    KitButton& cancelButton() const { return *cancel_; }
    FormatPicker& formatPicker() const { return *format_; }

    // The address field's action: reloads the page, or starts a new video when the address differs from the loaded
    // page or the last creation asked to be tried again.
    void load();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    HeaderSlots slots_;
    KitButton* hint_ = nullptr;
    AddressBox* address_ = nullptr;
    KitButton* applied_ = nullptr;
    KitButton* template_ = nullptr;
    QLabel* size_ = nullptr;
    StatusLine* status_ = nullptr;
    KitButton* save_ = nullptr;
    QWidget* preparing_ = nullptr;
    QLabel* preparingText_ = nullptr;
    KitButton* cancel_ = nullptr;
    FormatPicker* format_ = nullptr;
    // The focus request counted when the address box last came to show; none while it is hidden.
    std::optional<int> focusRequest_;
};

} // namespace kestrava
