/*
 * Builds the chooser dialog, fills it from one listing of the windows and turns its outcome into a
 * handler call. present() returns at once; the answer comes later through the dialog's finished
 * signal, which leads to finish(), or through a posted call when windows cannot be captured.
 * Handlers may destroy the picker, so each is copied to a local and called last, after the
 * picker's own state is cleared.
 */
#include "platform/screen/WindowPicker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrava {

namespace {

constexpr QSize thumbnailSize(160, 100);

QIcon thumbnail(const DesktopWindow& window, const QPalette& palette)
{
    QPixmap picture(thumbnailSize);
    picture.fill(Qt::transparent);
    const QImage content = windowThumbnail(window.id, thumbnailSize);
    QPainter painter(&picture);
    if (content.isNull()) {
        painter.fillRect(picture.rect(), palette.mid());
    } else {
        // Centres the picture in the icon: content of 100 by 100 within 160 by 100 is drawn at
        // (30, 0).
        const QPoint corner(
            (thumbnailSize.width() - content.width()) / 2, (thumbnailSize.height() - content.height()) / 2);
        painter.drawImage(corner, content);
    }
    return QIcon(picture);
}

} // namespace

WindowPicker::WindowPicker(Handlers handlers)
    : handlers_(std::move(handlers))
{
}

WindowPicker::~WindowPicker()
{
    close();
}

void WindowPicker::present()
{
    // A failure still waiting in the event loop counts as a presentation, so a second call cannot
    // post another.
    if (dialog_ || pendingFailure_)
        return;
    if (const auto why = windowCaptureUnavailable()) {
        pendingFailure_ = std::make_unique<QObject>();
        // Posted, so that the handler never runs inside present(). The object is the timer's
        // context: destroying it in close() cancels the call.
        QTimer::singleShot(0, pendingFailure_.get(), [this, why = *why] {
            // Cleared before the handler runs, so the handler may call present() again; deletion
            // waits because this call is running on the object's behalf.
            pendingFailure_.release()->deleteLater();
            if (const auto failed = handlers_.failed)
                failed(why);
        });
        return;
    }

    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("Choose a Window to Record"));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* record = buttons->addButton(QStringLiteral("Record"), QDialogButtonBox::AcceptRole);
    record->setEnabled(false);
    record->setDefault(true);

    const std::vector<DesktopWindow> windows = listDesktopWindows();
    QListWidget* list = nullptr;
    if (windows.empty()) {
        auto* none = new QLabel(QStringLiteral("No other application has a window open."));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumSize(360, 200);
        layout->addWidget(none);
    } else {
        list = new QListWidget;
        list->setIconSize(thumbnailSize);
        list->setSpacing(4);
        list->setMinimumSize(420, 320);
        for (const DesktopWindow& window : windows)
            list->addItem(new QListWidgetItem(
                thumbnail(window, list->palette()), window.title + QLatin1Char('\n') + window.application));
        layout->addWidget(list);
        QObject::connect(list, &QListWidget::itemSelectionChanged, record,
            [list, record] { record->setEnabled(!list->selectedItems().isEmpty()); });
        QObject::connect(
            list, &QListWidget::itemDoubleClicked, dialog.get(), [list, dialog = dialog.get()](QListWidgetItem* item) {
                // Selects the item, since the finished handler reads the choice from the
                // selection.
                list->setCurrentItem(item);
                dialog->accept();
            });
    }
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // The list of windows is captured by value and was added in the same order, so a row number is
    // also an index into it. Without a list the choice stays empty, which reports a cancellation.
    QObject::connect(dialog.get(), &QDialog::finished, dialog.get(), [this, list, windows](int result) {
        std::optional<DesktopWindow> choice;
        if (result == QDialog::Accepted && list) {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            if (!selected.isEmpty())
                choice = windows.at(static_cast<size_t>(list->row(selected.front())));
        }
        finish(std::move(choice));
    });
    dialog_ = std::move(dialog);
    dialog_->open();
}

void WindowPicker::finish(std::optional<DesktopWindow> choice)
{
    // Called from the dialog's own signal: it goes once that returns. A handler may drop this picker.
    dialog_.release()->deleteLater();
    if (choice) {
        if (const auto chosen = handlers_.chosen)
            chosen(*choice);
    } else if (const auto cancelled = handlers_.cancelled) {
        cancelled();
    }
}

void WindowPicker::close()
{
    pendingFailure_.reset();
    if (!dialog_)
        return;
    // Disconnected before the dialog is taken down, so that nothing done here can reach finish()
    // and call a handler.
    QObject::disconnect(dialog_.get(), &QDialog::finished, nullptr, nullptr);
    dialog_->hide();
    dialog_.reset();
}

bool WindowPicker::isShown() const
{
    return dialog_ != nullptr;
}

QDialog* WindowPicker::dialog() const
{
    return dialog_.get();
}

} // namespace kestrava
