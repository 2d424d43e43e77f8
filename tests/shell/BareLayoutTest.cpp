#include "shell/kit/BareLayout.h"

#include <QBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

QWidget* fixed(int width, int height)
{
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

QWidget* growing(int height)
{
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return widget;
}

} // namespace

TEST(LayoutBuilder, NestedListsLayOutAsDeclared)
{
    QWidget owner;
    QWidget* title = fixed(40, 10);
    QWidget* wide = growing(10);
    QWidget* wider = growing(10);
    QWidget* low = fixed(20, 6);
    QWidget* button = fixed(30, 20);
    QWidget* under = fixed(50, 8);
    QBoxLayout* layout = Lay::Column{4, {
        Lay::Row{6, {title, {wide, 1}, {wider, 3}}},
        Lay::Row{0, {{low, 0, Qt::AlignBottom}, Lay::Stretch{}, button}},
        Lay::Gap{12},
        Lay::Row{0, {Lay::Stretch{}, under, Lay::Stretch{}}},
        Lay::Stretch{},
    }}.margins(10, 5, 10, 5).on(&owner);
    ASSERT_EQ(owner.layout(), layout);
    owner.resize(292, 200);
    owner.show();
    layout->activate();

    EXPECT_EQ(title->geometry(), QRect(10, 5, 40, 10)) << "inside the margins";
    EXPECT_EQ(wide->x(), 56) << "spacing apart";
    EXPECT_EQ(wider->width(), 3 * wide->width()) << "stretch factors share the room";
    EXPECT_EQ(wider->geometry().right(), 281);
    EXPECT_EQ(low->geometry().bottom(), button->geometry().bottom()) << "aligned to the row's bottom";
    EXPECT_EQ(button->geometry().right(), 281) << "a stretch pushes what follows to the end";
    EXPECT_EQ(button->y(), 19);
    EXPECT_EQ(under->y(), 19 + 20 + 4 + 12) << "a gap adds its room to the spacing";
    EXPECT_EQ(under->x(), 10 + (272 - 50) / 2) << "two stretches centre";
    EXPECT_EQ(under->height(), 8) << "a closing stretch keeps the rows at their heights";
}

TEST(LayoutBuilder, AWidgetOfItsOwnIsBare)
{
    QWidget* first = fixed(10, 10);
    QWidget* second = fixed(10, 10);
    std::unique_ptr<QWidget> made(Lay::Row{7, {first, second}}.widget());
    ASSERT_NE(made->layout(), nullptr);
    EXPECT_EQ(made->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(made->layout()->spacing(), 7);
    EXPECT_EQ(first->parentWidget(), made.get());
    made->resize(made->sizeHint());
    made->layout()->activate();
    EXPECT_EQ(second->x(), 17);
    EXPECT_EQ(made->sizeHint(), QSize(27, 10));
}
