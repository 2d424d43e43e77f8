#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace kestrava {

class ExportPopover;
class KitButton;

// The ways to pass on a saved export: a new post on X, the desktop's sharing menu and copying the file, with the
// last failure under them.
class SharePanel : public QWidget {
    Q_OBJECT
public:
    SharePanel(ExportPopover& popover, QUrl file);

    // Follows the popover's copy confirmation and share failure.
    void refresh();

private:
    ExportPopover& popover_;
    QUrl file_;
    KitButton* copy_ = nullptr;
    QLabel* error_ = nullptr;
};

} // namespace kestrava
