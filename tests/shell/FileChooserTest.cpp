#include "shell/kit/FileChooser.h"

#include "support/AwaitResult.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kestrava;

TEST(FileChooserTest, AnswersWithTheChosenFileOrNoneWhenTheWindowCloses)
{
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Launch.mp4"));
    auto window = std::make_unique<QWidget>();
    window->show();
    FileChooser chooser(window.get());

    auto saved = chooser.chooseDestination(
        QStringLiteral("Quick Export MP4"), QStringLiteral("Launch.mp4"), {QStringLiteral("MPEG-4 movie (*.mp4)")});
    QApplication::processEvents();
    auto* dialog = window->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quick Export MP4"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->setDirectory(folder.path());
    dialog->selectFile(movie);
    QMetaObject::invokeMethod(dialog, &QDialog::accept);
    EXPECT_EQ(test::awaitResult(std::move(saved)), std::optional(movie));

    auto opened = chooser.chooseFile(QStringLiteral("Open Project"), {QStringLiteral("Projects (*.kestrava)")});
    QApplication::processEvents();
    ASSERT_NE(window->findChild<QFileDialog*>(), nullptr);
    window.reset();
    EXPECT_EQ(test::awaitResult(std::move(opened)), std::nullopt);
}
