#include "shell/kit/Popover.h"

#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Sheet.h"
#include "shell/kit/SheetBinding.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kestrava;

TEST(PopoverTest, OutlivesItsAnchorAndRunsItsHideHookOnce)
{
    QWidget window;
    window.resize(400, 300);
    auto* anchor = new KitButton(QuietButtonStyle{}, QStringLiteral("Export"), &window);
    anchor->setGeometry(100, 40, 80, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* popover = new Popover(&window);
    auto* content = new QLabel(QStringLiteral("Your video is ready"));
    popover->setContent(content);
    int hidden = 0;
    popover->setHideHook([&hidden] { ++hidden; });
    popover->open(*anchor);
    const QRect opened = popover->anchorRect();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(opened, QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()));
    EXPECT_NE(QString::fromLatin1(popover->metaObject()->className()).indexOf(QLatin1String("Popover")), -1);

    delete anchor;
    content->setMinimumSize(300, 200);
    QApplication::processEvents();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->anchorRect(), opened);
    EXPECT_GE(popover->width(), 300);

    popover->close();
    popover->hide();
    EXPECT_EQ(hidden, 1);
    popover->open(opened);
    delete popover;
    EXPECT_EQ(hidden, 2);
}

TEST(PopoverTest, ClosesWhenItsConditionTurnsTrue)
{
    QWidget window;
    window.show();
    RefreshHub hub;
    Popover popover(&window);
    popover.setContent(new QLabel(QStringLiteral("Music")));
    bool locked = false;
    popover.closeWhen(hub, {{}, {EditorDerived::scriptLocked}}, [&locked] { return locked; });
    popover.open(QRect(50, 50, 10, 10));
    hub.notify({{}, {EditorDerived::scriptLocked}});
    QApplication::processEvents();
    EXPECT_TRUE(popover.isVisible());
    locked = true;
    hub.notify({{}, {EditorDerived::scriptLocked}});
    QApplication::processEvents();
    EXPECT_FALSE(popover.isVisible());
}

namespace {

struct SheetFixture {
    SheetFixture()
    {
        window.resize(500, 400);
        window.show();
        sheet = new Sheet(&window);
        auto* layout = new QVBoxLayout(sheet);
        field = new QLineEdit;
        create = new KitButton(PrimaryButtonStyle{}, QStringLiteral("Create video"));
        layout->addWidget(field);
        layout->addWidget(create);
        sheet->setDefaultButton(create);
        sheet->open();
    }

    QWidget window;
    QPointer<Sheet> sheet;
    QLineEdit* field = nullptr;
    KitButton* create = nullptr;
};

} // namespace

TEST(SheetTest, ReturnPressesThePaintedDefaultButton)
{
    SheetFixture f;
    QSignalSpy pressed(f.create, &QAbstractButton::clicked);
    QTest::keyClick(f.field, Qt::Key_Return);
    QTest::keyClick(f.sheet, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed.count(), 2);
    f.create->setEnabled(false);
    QTest::keyClick(f.field, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_TRUE(f.sheet->isVisible());
}

TEST(SheetTest, ClosingCanBeBlocked)
{
    SheetFixture f;
    bool exporting = true;
    f.sheet->setCloseBlocked([&exporting] { return exporting; });
    QTest::keyClick(f.sheet, Qt::Key_Escape);
    f.sheet->close();
    EXPECT_TRUE(f.sheet->isVisible());
    exporting = false;
    QTest::keyClick(f.sheet, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.sheet.isNull());
}

TEST(SheetTest, ABoundSheetIsBuiltAnewForEachShowingAndClearsItsFlag)
{
    QWidget window;
    window.show();
    RefreshHub hub;
    bool shown = false;
    int built = 0;
    const EditorChanges flag{EditorProperty::showNewVideo};
    SheetBinding binding(window, hub, {flag, [&] { return shown; }, [&] { shown = false; }}, [&](QWidget& over) {
        ++built;
        return new Sheet(&over);
    });

    shown = true;
    hub.notify(flag);
    QApplication::processEvents();
    ASSERT_NE(binding.sheet(), nullptr);
    QPointer<Sheet> first = binding.sheet();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);

    first->reject();
    EXPECT_FALSE(shown);
    hub.notify(flag);
    QApplication::processEvents();
    EXPECT_EQ(binding.sheet(), nullptr);

    shown = true;
    hub.notify(flag);
    QApplication::processEvents();
    EXPECT_EQ(built, 2);
    ASSERT_NE(binding.sheet(), nullptr);
    QPointer<Sheet> second = binding.sheet();
    shown = false;
    hub.notify(flag);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(first.isNull());
}
