#pragma once

#include "shell/kit/Sheet.h"

namespace kestrava {

class DesktopServices;
class ExportPopover;
class RefreshHub;
class SheetBinding;
class VudovaModel;
class VudovaView;

// The export popover as a sheet over the editor window. While an export runs nothing closes it: not its close
// button, not Escape, not the window manager.
class ExportSheet : public Sheet {
    Q_OBJECT
public:
    ExportSheet(QWidget& window, VudovaModel& model, RefreshHub& hub, DesktopServices& desktop, bool isolated);

    ExportPopover& popover() const { return *popover_; }

    // Shows a new export sheet over `view` whenever the model's export flag turns on.
    static SheetBinding* install(VudovaView& view, DesktopServices& desktop, bool isolated);

private:
    ExportPopover* popover_ = nullptr;
};

} // namespace kestrava
