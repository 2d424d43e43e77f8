#include "shell/kit/FileChooser.h"

#include "model/FileError.h"
#include "model/LocalPath.h"
#include "shell/kit/Alert.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

#include <memory>

namespace kestrava {

namespace {

// Carries a dialog's answer out of the dialog, which may be destroyed before it answers.
class Answer : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void given(std::optional<QString> path);
};

// Shows `dialog` and waits for its answer; none when it is cancelled or destroyed first, or when the chosen
// path cannot be used as spelled, which an alert says.
QCoro::Task<std::optional<QString>> answer(QFileDialog* dialog)
{
    const auto relay = std::make_unique<Answer>();
    Answer* to = relay.get();
    QObject::connect(dialog, &QDialog::finished, to, [dialog, to](int result) {
        const QStringList files = dialog->selectedFiles();
        dialog->deleteLater();
        if (result != QDialog::Accepted || files.isEmpty()) {
            Q_EMIT to->given(std::nullopt);
            return;
        }
        const std::optional<QString> path = LocalPath::absolute(files.constFirst());
        if (!path)
            Alert::open(dialog->parentWidget(), QStringLiteral("File unavailable"),
                FileError(FileError::Kind::unnamedPath).sentence(),
                {{QStringLiteral("OK"), QMessageBox::AcceptRole, {}, true}});
        Q_EMIT to->given(path);
    });
    QObject::connect(dialog, &QObject::destroyed, to, [to] { Q_EMIT to->given(std::nullopt); });
    dialog->open();
    co_return co_await qCoro(to, &Answer::given);
}

} // namespace

FileChooser::FileChooser(QWidget* window)
    : window_(window)
{
}

QCoro::Task<std::optional<QString>> FileChooser::chooseFile(QString title, QStringList filters)
{
    auto* dialog = new QFileDialog(window_, title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    co_return co_await answer(dialog);
}

QCoro::Task<std::optional<QString>> FileChooser::chooseDestination(
    QString title, QString suggestedName, QStringList filters)
{
    auto* dialog = new QFileDialog(window_, title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    dialog->selectFile(suggestedName);
    co_return co_await answer(dialog);
}

} // namespace kestrava

#include "FileChooser.moc"
