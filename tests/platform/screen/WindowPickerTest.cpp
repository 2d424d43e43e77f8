/*
 * Operates the WindowPicker dialog through its own widgets and checks which handler runs, with
 * what and when. The handlers write into the fixture's Picked, and the tests read it after each
 * click. Widgets are found by type and visible text, so new wording in the dialog needs new
 * wording here. A failure to open is reported later from the event loop, so those checks have to
 * process events first.
 */
#include "platform/screen/WindowPicker.h"

#include "support/TestWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace kestrava;

namespace {

struct Picked {
    std::vector<DesktopWindow> chosen;
    int cancelled = 0;
    std::vector<QString> failed;
    // Whether the dialog was still on the screen when a handler ran.
    bool shownDuringHandler = false;
};

class WindowPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X11 display";
    }

    WindowPicker::Handlers handlers()
    {
        // The order is that of the members of Handlers: chosen, cancelled, failed. The lambdas
        // hold this, so a picker must not outlive the fixture; the tests keep it as a local.
        return {
            [this](const DesktopWindow& window) {
                picked.chosen.push_back(window);
                noteShown();
            },
            [this] {
                ++picked.cancelled;
                noteShown();
            },
            [this](QString why) { picked.failed.push_back(why); },
        };
    }
    // Tells something only if the test has set shownDialog before the click, since a null pointer
    // also gives false. The QPointer turns null by itself when the dialog is deleted.
    void noteShown() { picked.shownDuringHandler = shownDialog && shownDialog->isVisible(); }

    static QPushButton* button(QDialog* dialog, const QString& text)
    {
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    // An item's text is the title, a line break and the application. Including the break in the
    // match keeps "Notes" from finding a window called "Notes 2".
    static QListWidgetItem* itemFor(QListWidget* list, const QString& title)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(title + QLatin1Char('\n')))
                return list->item(row);
        return nullptr;
    }

    Picked picked;
    QPointer<QDialog> shownDialog;
};

} // namespace

TEST_F(WindowPickerTest, ListsTheOtherWindowsAndRecordsTheChosenOne)
{
    test::TestWindow budget(QStringLiteral("Budget Sheet"));
    test::TestWindow notes(QStringLiteral("Notes"));
    ASSERT_NE(budget.id(), 0u);
    ASSERT_NE(notes.id(), 0u);
    WindowPicker picker(handlers());
    picker.present();
    ASSERT_TRUE(picker.isShown());
    QDialog* dialog = picker.dialog();
    shownDialog = dialog;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a Window to Record"));
    // A second call must keep the open dialog and not build another.
    picker.present(); // already shown
    EXPECT_EQ(picker.dialog(), dialog);

    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Notes\nKestravaTestWindow")); // front first
    EXPECT_FALSE(list->item(0)->icon().isNull());
    QPushButton* record = button(dialog, QStringLiteral("Record"));
    ASSERT_TRUE(record && button(dialog, QStringLiteral("Cancel")));
    EXPECT_FALSE(record->isEnabled());

    list->setCurrentItem(itemFor(list, QStringLiteral("Budget Sheet")));
    EXPECT_TRUE(record->isEnabled());
    record->click();
    // No events are processed after click(), so the handler must have run within it.
    ASSERT_EQ(picked.chosen.size(), 1u);
    EXPECT_EQ(picked.chosen[0].id, budget.id());
    EXPECT_EQ(picked.chosen[0].title, QStringLiteral("Budget Sheet"));
    EXPECT_EQ(picked.chosen[0].pid, budget.pid());
    EXPECT_EQ(picked.cancelled, 0);
    EXPECT_FALSE(picked.shownDuringHandler);
    EXPECT_FALSE(picker.isShown());
    EXPECT_EQ(picker.dialog(), nullptr);

    // Shown again, a double click chooses too.
    picker.present();
    // The first list went with the first dialog, so it has to be looked up again.
    list = picker.dialog()->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    Q_EMIT list->itemDoubleClicked(itemFor(list, QStringLiteral("Notes")));
    ASSERT_EQ(picked.chosen.size(), 2u);
    EXPECT_EQ(picked.chosen[1].id, notes.id());
}

TEST_F(WindowPickerTest, CancelAndCloseChooseNothing)
{
    test::TestWindow other(QStringLiteral("Other"));
    ASSERT_NE(other.id(), 0u);
    WindowPicker picker(handlers());
    picker.present();
    shownDialog = picker.dialog();
    ASSERT_TRUE(shownDialog);
    // With a row selected, Cancel must still report no choice.
    picker.dialog()->findChild<QListWidget*>()->setCurrentRow(0);
    button(picker.dialog(), QStringLiteral("Cancel"))->click();
    EXPECT_EQ(picked.cancelled, 1);
    EXPECT_TRUE(picked.chosen.empty());
    EXPECT_FALSE(picked.shownDuringHandler);

    picker.present();
    // close() may delete the dialog at once, later or not at all; the QPointer lets the check
    // below accept a dialog that is gone or merely hidden.
    QPointer<QDialog> dialog = picker.dialog();
    picker.close();
    QApplication::processEvents();
    EXPECT_FALSE(picker.isShown());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    // Still the one from the button: closing from the program does not count as the user
    // cancelling.
    EXPECT_EQ(picked.cancelled, 1);
    EXPECT_TRUE(picked.chosen.empty());
}

TEST_F(WindowPickerTest, WithNoOtherWindowSaysSo)
{
    WindowPicker picker(handlers());
    picker.present();
    ASSERT_TRUE(picker.dialog());
    // The list is left out altogether, not shown empty, while the Record button stays but cannot
    // be used.
    EXPECT_FALSE(picker.dialog()->findChild<QListWidget*>());
    auto* label = picker.dialog()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("No other application has a window open."));
    EXPECT_FALSE(button(picker.dialog(), QStringLiteral("Record"))->isEnabled());
}

TEST_F(WindowPickerTest, WithoutADisplayFailsLaterAndShowsNothing)
{
    const QByteArray display = qgetenv("DISPLAY");
    // Changed only after SetUp has found a real display. The checks up to the restoring line are
    // EXPECTs, because an ASSERT would return early and leave the wrong display to later tests.
    qputenv("DISPLAY", ":4711");
    {
        WindowPicker picker(handlers());
        picker.present();
        EXPECT_FALSE(picker.isShown());
        EXPECT_TRUE(picked.failed.empty()); // not from inside present()
        // Delivers the failure that present() queued.
        QApplication::processEvents();
        EXPECT_EQ(picked.failed,
            std::vector<QString>{
                QStringLiteral("Recording a window needs an X11 display, and this session has none.")});

        picker.present();
        picker.close(); // takes the pending failure back
    }
    {
        // Destroying a picker must drop its queued failure as well, or the event loop would
        // deliver it after the picker is gone.
        WindowPicker dropped(handlers());
        dropped.present();
    }
    QApplication::processEvents();
    qputenv("DISPLAY", display);
    // Only the first failure arrived; the closed and the destroyed picker added none.
    EXPECT_EQ(picked.failed.size(), 1u);
    EXPECT_EQ(picked.cancelled, 0);
}
