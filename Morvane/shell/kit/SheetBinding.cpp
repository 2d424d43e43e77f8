/*
 * Ties the life of one sheet to a model flag, with `sync` opening or closing it and the sheet's
 * `finished` signal dismissing the flag.
 */
#include "shell/kit/SheetBinding.h"

#include "shell/kit/RefreshHub.h"
#include "shell/kit/Sheet.h"

#include <QWidget>

#include <utility>

namespace kestrava {

SheetBinding::SheetBinding(QWidget& host, RefreshHub& hub, Flag flag, std::function<Sheet*(QWidget& window)> build)
    : QObject(&host)
    , host_(host)
    , flag_(std::move(flag))
    , build_(std::move(build))
{
    hub.watch(&host, flag_.reads, [this] { sync(); });
}

SheetBinding::~SheetBinding()
{
    if (sheet_) {
        sheet_->disconnect(this);
        sheet_->setCloseBlocked({});
        sheet_->close();
    }
}

void SheetBinding::sync()
{
    const bool shown = flag_.shown();
    if (shown && !sheet_) {
        sheet_ = build_(*host_.window());
        connect(sheet_, &QDialog::finished, this, [this] {
            // Cleared before `dismiss`, so a `sync` that it sets off finds no sheet to close.
            sheet_ = nullptr;
            if (flag_.shown())
                flag_.dismiss();
        });
        sheet_->open();
    } else if (!shown && sheet_) {
        // The signal is cut before closing, so this close does not dismiss the flag, and the block
        // is lifted because a blocked sheet ignores `close`.
        Sheet* closing = sheet_;
        sheet_ = nullptr;
        closing->disconnect(this);
        closing->setCloseBlocked({});
        closing->close();
    }
}

} // namespace kestrava
