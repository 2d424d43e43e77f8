/*
 * Runs the file chooser with real dialogs on a shown window. Each request is a coroutine: a test
 * starts it, finds the dialog under the window, answers it or destroys the window, and only then
 * awaits the result. An empty result stands for both a closed window and a refused path.
 */
#include "shell/kit/FileChooser.h"

#include "support/AwaitResult.h"
#include "support/NonUtf8Folder.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kestrava;

namespace {

// A shown window and its chooser.
class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() { window->show(); }

    // A QCoro task starts running when it is called, so the dialog can be found before anyone
    // awaits the answer. The caller keeps the task for that later await.
    QCoro::Task<std::optional<QString>> exportDestination()
    {
        return chooser.chooseDestination(
            QStringLiteral("Quick Export MP4"), QStringLiteral("Launch.mp4"), {QStringLiteral("MPEG-4 movie (*.mp4)")});
    }
    // Lets pending events run first, then searches the window's children; the result is null if no
    // dialog is there.
    QFileDialog* shownDialog() const
    {
        QApplication::processEvents();
        return window->findChild<QFileDialog*>();
    }

    // Declared before the chooser, which is built from its pointer. It is held by a pointer so
    // that a test can destroy the window while the chooser lives on.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FileChooser chooser{window.get()};
};

} // namespace

TEST_F(FileChooserTest, AnswersWithTheChosenFileOrNoneWhenTheWindowCloses)
{
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Launch.mp4"));
    auto saved = exportDestination();
    QFileDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quick Export MP4"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->setDirectory(folder.path());
    dialog->selectFile(movie);
    // QFileDialog makes its accept protected, so it is reached through the base class's slot.
    QMetaObject::invokeMethod(dialog, &QDialog::accept);
    EXPECT_EQ(test::awaitResult(std::move(saved)), std::optional(movie));

    auto opened = chooser.chooseFile(QStringLiteral("Open Project"), {QStringLiteral("Projects (*.kestrava)")});
    ASSERT_NE(shownDialog(), nullptr);
    // Destroys the window with the request still open. The await must then end with no file, not
    // wait forever.
    window.reset();
    EXPECT_EQ(test::awaitResult(std::move(opened)), std::nullopt);
}

// A folder whose name does not read as text shows in the dialog under its decoded name, which names another
// folder: the answer is refused with an alert, never used.
TEST_F(FileChooserTest, AnAnswerWhosePathDoesNotSurviveAsTextIsRefusedWithAnAlert)
{
    const test::TempDir folder;
    const test::NonUtf8Folder odd(folder);
    ASSERT_TRUE(odd.made);
    auto saved = exportDestination();
    QFileDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // The decoded name typed into the dialog, as the folder's listing spells it.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QFile::decodeName(odd.bytes) + QStringLiteral("/Launch.mp4"));
    QMetaObject::invokeMethod(dialog, &QDialog::accept);
    EXPECT_EQ(test::awaitResult(std::move(saved)), std::nullopt);
    // The alert hangs on the window, as the dialog did.
    auto* alert = window->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(),
        QString::fromUtf8(
            "The file’s path holds characters that can’t be read. Rename its folder or file and try again."));
}
