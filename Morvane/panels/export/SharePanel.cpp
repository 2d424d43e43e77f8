#include "panels/export/SharePanel.h"

#include "panels/export/ExportLabels.h"
#include "panels/export/ExportPopover.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Wording.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace kestrava {

SharePanel::SharePanel(ExportPopover& popover, QUrl file)
    : popover_(popover)
    , file_(std::move(file))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(exportLabel(QStringLiteral("Share your cut"), Fonts::text(16, QFont::DemiBold)));

    auto* x = new KitButton(PrimaryButtonStyle{Theme::action, 38}, QStringLiteral("Share on X"));
    x->setSymbol(QStringLiteral("x.logo"), std::nullopt, 12);
    x->setTrailingSymbol(QStringLiteral("arrow.up.right"));
    x->setAccessibleName(x->label());
    x->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(x, &QAbstractButton::clicked, this, [this] { popover_.shareOnX(file_); });
    column->addWidget(x);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* share = new KitButton(QuietButtonStyle{32}, QString::fromUtf8("Share…"));
    share->setSymbol(QStringLiteral("square.and.arrow.up"));
    share->setAccessibleName(share->label());
    auto* menu = new QMenu;
    connect(menu->addAction(QString::fromUtf8("Open with…")), &QAction::triggered, this,
        [this] { popover_.openWith(file_); });
    connect(menu->addAction(QString::fromUtf8("Email…")), &QAction::triggered, this, [this] { popover_.email(file_); });
    share->setMenu(menu);
    row->addWidget(share);
    copy_ = new KitButton(QuietButtonStyle{32});
    copy_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(copy_, &QAbstractButton::clicked, this, [this] { popover_.copy(file_); });
    row->addWidget(copy_);
    column->addLayout(row);

    QLabel* note = exportLabel(Wording::adapt(QStringLiteral(
                                   "X opens a new post. Drag the video from here or attach it from Finder. You decide "
                                   "when to post.")),
        Fonts::text(12.5), Theme::muted);
    note->setWordWrap(true);
    column->addWidget(note);
    error_ = exportLabel({}, Fonts::text(12.5), Theme::danger);
    error_->setWordWrap(true);
    column->addWidget(error_);
    column->addStretch(1);
    refresh();
}

void SharePanel::refresh()
{
    const bool copied = popover_.copied();
    copy_->setLabel(copied ? QStringLiteral("Copied") : QStringLiteral("Copy file"));
    copy_->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    copy_->setAccessibleName(copy_->label());
    const std::optional<QString>& error = popover_.shareError();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
}

} // namespace kestrava
