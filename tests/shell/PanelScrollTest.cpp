#include "shell/kit/Appearance.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/PanelScroll.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kestrava;

namespace {

// A scroll view with overlay bars, holding `rows` rows of 30 points.
struct Scrolled {
    std::unique_ptr<QAbstractScrollArea> area;
    // The widget the content is laid in: the scroll area's widget, or the list's viewport.
    QWidget* content = nullptr;
};

struct Case {
    const char* name;
    std::function<Scrolled(int rows)> make;
};

const Case cases[] = {
    {"PanelArea",
        [](int rows) {
            auto* content = new QWidget;
            content->setMinimumHeight(rows * 30);
            std::unique_ptr<QAbstractScrollArea> area(PanelScroll::make(content));
            return Scrolled{std::move(area), content};
        }},
    {"List",
        [](int rows) {
            auto list = std::make_unique<QListWidget>();
            list->setFrameShape(QFrame::NoFrame);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            KitStyle::overlayScrollBars(*list);
            for (int i = 0; i < rows; ++i) {
                auto* item = new QListWidgetItem(QStringLiteral("Row %1").arg(i + 1), list.get());
                item->setSizeHint(QSize(100, 30));
            }
            QWidget* content = list->viewport();
            return Scrolled{std::move(list), content};
        }},
};

class PanelScrollTest : public ::testing::TestWithParam<Case> {
protected:
    PanelScrollTest() { applyAppearance(Appearance::light); }
    ~PanelScrollTest() override { applyAppearance(Appearance::light); }

    static void show(QAbstractScrollArea& area)
    {
        area.resize(240, 300);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    // A point on the thumb while the bar is at the top, where the thumb is at least 24 points long.
    static QPoint grip() { return {KitStyle::scrollBarBreadth / 2, 10}; }
};

} // namespace

TEST_P(PanelScrollTest, TheBarLiesOverTheContentAndScrollsItWhenDragged)
{
    Scrolled scrolled = GetParam().make(40);
    QAbstractScrollArea& area = *scrolled.area;
    show(area);
    QScrollBar& bar = *area.verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }, 2000)) << "the content overflows";
    EXPECT_EQ(area.viewport()->geometry(), area.rect()) << "the bar takes no room";
    EXPECT_EQ(scrolled.content->width(), area.width());
    const QRect over(bar.mapTo(&area, QPoint(0, 0)), bar.size());
    EXPECT_EQ(over, QRect(area.width() - KitStyle::scrollBarBreadth, 0, KitStyle::scrollBarBreadth, area.height()))
        << "a thin bar at the trailing edge, over the content";

    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        applyAppearance(appearance);
        const QImage picture = area.grab().toImage();
        const QPoint middle = over.topLeft() + grip();
        EXPECT_NE(picture.pixelColor(middle), picture.pixelColor(middle.x() - 20, middle.y()))
            << "the thumb is drawn over the content";
    }

    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip());
    QTest::mouseMove(&bar, grip() + QPoint(0, 60));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, grip() + QPoint(0, 60));
    EXPECT_GT(bar.value(), 0) << "a drag on the thumb scrolls";
    EXPECT_EQ(scrolled.content->width(), area.width()) << "scrolled, the content keeps its width";
}

TEST_P(PanelScrollTest, TheBarIsHiddenWhileNothingOverflows)
{
    Scrolled scrolled = GetParam().make(3);
    QAbstractScrollArea& area = *scrolled.area;
    show(area);
    QCoreApplication::processEvents();
    EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(scrolled.content->width(), area.width());
}

INSTANTIATE_TEST_SUITE_P(
    Views, PanelScrollTest, ::testing::ValuesIn(cases), [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.name);
    });
