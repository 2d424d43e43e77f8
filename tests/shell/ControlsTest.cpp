#include "shell/Theme.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/ColumnReveal.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Motion.h"
#include "shell/kit/PendingPicture.h"
#include "shell/kit/Slider.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TabularLabel.h"
#include "shell/kit/VudovaMark.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest()
    {
        Motion::setReduced(true);
        applyAppearance(Appearance::light);
    }
    ~ControlsTest() override
    {
        Motion::setReduced(false);
        applyAppearance(Appearance::light);
    }

    // `colour` painted at `opacity` over the window colour.
    static QColor over(QColor colour, double opacity)
    {
        const QColor window = Theme::shell();
        const double a = colour.alphaF() * opacity;
        const auto channel
            = [a](int top, int bottom) { return static_cast<int>(std::lround(top * a + bottom * (1 - a))); };
        return QColor(channel(colour.red(), window.red()), channel(colour.green(), window.green()),
            channel(colour.blue(), window.blue()));
    }

    static bool near(QColor seen, QColor expected)
    {
        return std::abs(seen.red() - expected.red()) <= 3 && std::abs(seen.green() - expected.green()) <= 3
            && std::abs(seen.blue() - expected.blue()) <= 3;
    }

    // The button's fill beside its label, hovered or not.
    static QColor fill(KitButton& button, bool hovered)
    {
        button.resize(button.sizeHint());
        if (hovered) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(&button, &enter);
        }
        return button.grab().toImage().pixelColor(4, button.height() / 2);
    }
};

} // namespace

TEST_F(ControlsTest, ButtonsFillByStateAndAppearance)
{
    struct Case {
        const char* name;
        ButtonStyle style;
        bool enabled;
        bool hovered;
        std::function<QColor()> expected;
    };
    const std::vector<Case> cases{
        {"quiet at rest", QuietButtonStyle{}, true, false, [] { return Theme::card(); }},
        {"quiet under the pointer", QuietButtonStyle{}, true, true, [] { return Theme::cardHover(); }},
        {"disabled quiet under the pointer", QuietButtonStyle{}, false, true, [] { return over(Theme::card(), 0.4); }},
        {"active icon", IconButtonStyle{26, true}, true, false, [] { return over(Theme::text(), 0.055); }},
        {"active icon under the pointer", IconButtonStyle{26, true}, true, true,
            [] { return over(Theme::text(), 0.075); }},
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        applyAppearance(appearance);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            KitButton button(c.style, QStringLiteral("Go"));
            button.setEnabled(c.enabled);
            const QColor seen = fill(button, c.hovered);
            EXPECT_TRUE(near(seen, c.expected()))
                << seen.name().toStdString() << " " << c.expected().name().toStdString();
        }
    }
}

TEST_F(ControlsTest, PaintedButtonsRepaintWhenTheAppearanceSwitches)
{
    QWidget window;
    auto* button = new KitButton(QuietButtonStyle{}, QStringLiteral("Record"), &window);
    // Away from the pointer, which rests at the screen's corner.
    button->setGeometry(QRect(QPoint(100, 100), button->sizeHint()));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&] { return window.grab().toImage().pixelColor(104, 110); };
    EXPECT_TRUE(near(shown(), Theme::card.resolve(Appearance::light))) << shown().name().toStdString();
    applyAppearance(Appearance::dark);
    EXPECT_TRUE(near(shown(), Theme::card.resolve(Appearance::dark))) << shown().name().toStdString();
}

TEST_F(ControlsTest, ALabelInAButtonKeepsItsColourAndFadesWhenTheButtonIsDisabled)
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Theme::shell()));
    auto* button = new KitButton(PlainButtonStyle{}, {}, &window);
    auto* label = new KitLabel(QStringLiteral("\u2588\u2588\u2588\u2588"), 30, QFont::Normal, Theme::accent, button);
    label->adjustSize();
    button->resize(label->size());
    window.resize(label->size());
    const auto ink = [&] { return window.grab().toImage().pixelColor(label->width() / 2, label->height() / 2); };

    EXPECT_TRUE(near(ink(), Theme::accent())) << ink().name().toStdString();
    button->setEnabled(false);
    EXPECT_TRUE(near(ink(), over(Theme::accent(), 0.4))) << ink().name().toStdString();
}

TEST_F(ControlsTest, AClickedButtonLeavesTheKeyboardFocusWhereItWas)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stage = new QWidget;
    stage->setFocusPolicy(Qt::StrongFocus);
    auto* button = new KitButton(IconButtonStyle{}, &window);
    button->setSymbol(QStringLiteral("scissors"));
    layout->addWidget(stage);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    stage->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), stage);
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
}

TEST_F(ControlsTest, ASliderTakesTheModelsRangeWithoutReportingAChange)
{
    Slider slider(0, 10, 0.1);
    slider.resize(200, 20);
    QSignalSpy edited(&slider, &Slider::edited);
    QSignalSpy moved(&slider, &QSlider::valueChanged);
    slider.sync(8);
    slider.sync(5, 0, 5);
    slider.sync(2.5, 0, 2.5);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_DOUBLE_EQ(slider.number(), 2.5);

    QTest::keyClick(&slider, Qt::Key_Left);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_NEAR(edited.front().front().toDouble(), 2.4, 1e-9);
}

TEST_F(ControlsTest, ASwitchReportsFlipsButNotTheModelsValue)
{
    Switch flip;
    flip.resize(flip.sizeHint());
    QSignalSpy toggled(&flip, &QAbstractButton::toggled);
    flip.sync(true);
    flip.sync(true);
    EXPECT_TRUE(flip.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    QTest::mouseClick(&flip, Qt::LeftButton);
    EXPECT_FALSE(flip.isChecked());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.front().front().toBool());
}

TEST_F(ControlsTest, APullDownButtonOpensItsMenuBelowIt)
{
    QWidget window;
    auto* button = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Follow focus"), &window);
    button->setGeometry(QRect(QPoint(40, 40), button->sizeHint()));
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("Fit to frame"));
    button->setMenu(menu);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->parent(), button);
    EXPECT_GE(menu->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y());
    menu->hide();
}

TEST_F(ControlsTest, TheLogoMarkTakesTheColourAroundIt)
{
    VudovaMark mark;
    QPalette palette = mark.palette();
    palette.setColor(QPalette::WindowText, Theme::accent());
    mark.setPalette(palette);
    mark.resize(100, 60);
    QImage picture(mark.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    mark.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    // The square is centred: x from 20 to 80.
    const auto at = [&](double x, double y) { return picture.pixelColor(int(20 + x * 60), int(y * 60)); };
    EXPECT_TRUE(near(at(0.5, 0.24), Theme::accent()));
    EXPECT_TRUE(near(at(0.78, 0.5), Theme::accent()));
    EXPECT_EQ(at(0.3, 0.5).alpha(), 0);
    EXPECT_EQ(at(0.9, 0.9).alpha(), 0);
}

TEST_F(ControlsTest, ABusyButtonTurnsASpinnerBeforeItsTextThatStandsStillWhileMotionIsReduced)
{
    KitButton button(PrimaryButtonStyle{Theme::action, 34}, QStringLiteral("42%"));
    const QSize idle = button.sizeHint();
    button.setBusy(true);
    EXPECT_GT(button.sizeHint().width(), idle.width()) << "room for the spinner beside the text";
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    const auto picture = [&] { return button.grab().toImage(); };
    // The spinner's square at the start of the label: white spokes on the button's colour.
    const auto spokes = [](const QImage& image) {
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 3; ++x)
                white += qGray(image.pixel(x, y)) > 200;
        return white;
    };
    // The spinner's clock moved on by hand: one tick of every timer the button runs.
    const auto tick = [&] {
        const QList<QAbstractEventDispatcher::TimerInfo> timers
            = QAbstractEventDispatcher::instance()->registeredTimers(&button);
        for (const QAbstractEventDispatcher::TimerInfo& timer : timers) {
            QTimerEvent event(timer.timerId);
            QApplication::sendEvent(&button, &event);
        }
        return timers.size();
    };
    const QImage first = picture();
    EXPECT_GT(spokes(first), 10);
    ASSERT_GT(tick(), 0) << "the spinner's clock runs";
    EXPECT_EQ(picture(), first) << "reduced motion holds the spinner still";

    Motion::setReduced(false);
    tick();
    EXPECT_NE(picture(), first) << "the spinner turns";
    button.setBusy(false);
    EXPECT_EQ(button.sizeHint(), idle);
}

TEST_F(ControlsTest, AColumnSlidesAndFadesInAndOutUnlessMotionIsReduced)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* column = new QWidget;
    column->setLayout(new QVBoxLayout);
    auto* content = new QWidget;
    column->layout()->addWidget(content);
    layout->addWidget(column);
    layout->addStretch(1);
    column->hide();
    ColumnReveal reveal(*column, 200);
    row.resize(600, 300);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    reveal.setShown(true, true);
    EXPECT_TRUE(column->isVisible());
    EXPECT_EQ(column->width(), 200) << "reduced motion opens it at once";
    reveal.setShown(false, true);
    EXPECT_FALSE(column->isVisible());

    Motion::setReduced(false);
    reveal.setShown(true, true);
    EXPECT_TRUE(column->isVisible());
    EXPECT_LT(column->maximumWidth(), 200) << "it starts narrow";
    // A veil in the window's colour over the content, thinning as the column opens.
    const auto veil = [&]() -> QWidget* {
        for (QWidget* child : column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != content && child->isVisible())
                return child;
        return nullptr;
    };
    ASSERT_NE(veil(), nullptr) << "it starts covered";
    EXPECT_TRUE(PendingPicture::anyIn(row)) << "a picture of the window waits for the column";
    EXPECT_TRUE(QTest::qWaitFor([&] { return reveal.openness() > 0.3 && reveal.openness() < 1; }, 2000));
    EXPECT_GE(content->minimumWidth(), 200) << "the content keeps its width while the column opens";
    EXPECT_TRUE(QTest::qWaitFor([&] { return veil() == nullptr; }, 2000));
    EXPECT_EQ(column->maximumWidth(), 200);
    EXPECT_EQ(content->minimumWidth(), 0);
    EXPECT_FALSE(PendingPicture::anyIn(row));

    reveal.setShown(false, true);
    EXPECT_TRUE(column->isVisible()) << "it stays while it closes";
    EXPECT_TRUE(PendingPicture::anyIn(row)) << "from its first step";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !column->isVisible(); }, 2000));
    EXPECT_FALSE(PendingPicture::anyIn(row));
}

TEST_F(ControlsTest, ComboBoxesAndScrollBarsAreDrawnByTheKitInBothAppearancesAndAtEitherScale)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        applyAppearance(appearance);
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(
                std::string(appearance == Appearance::light ? "light" : "dark") + " at " + std::to_string(int(ratio)));
            QComboBox combo;
            combo.addItems({QStringLiteral("Click"), QStringLiteral("Navigate")});
            combo.resize(160, combo.sizeHint().height());
            EXPECT_EQ(combo.sizeHint().height(), KitStyle::comboHeight);
            QImage picture(combo.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Theme::shell());
            combo.render(&picture);
            const auto at = [&](int x, int y) { return picture.pixelColor(int(x * ratio), int(y * ratio)); };
            EXPECT_TRUE(near(at(0, 0), Theme::shell())) << "a rounded corner";
            EXPECT_TRUE(near(at(80, 3), Theme::card())) << at(80, 3).name().toStdString();
            // The chevron at the trailing end, in the muted colour.
            bool chevron = false;
            for (int y = 8; y < 20 && !chevron; ++y)
                for (int x = 140; x < 156 && !chevron; ++x)
                    chevron = !near(at(x, y), Theme::card());
            EXPECT_TRUE(chevron);

            QScrollBar bar(Qt::Vertical);
            bar.setRange(0, 300);
            bar.setPageStep(100);
            bar.setValue(150);
            bar.resize(bar.sizeHint().width(), 200);
            EXPECT_EQ(bar.width(), KitStyle::scrollBarBreadth);
            QStyleOptionSlider option;
            option.initFrom(&bar);
            option.orientation = Qt::Vertical;
            option.minimum = 0;
            option.maximum = 300;
            option.pageStep = 100;
            option.sliderPosition = 150;
            option.rect = bar.rect();
            EXPECT_TRUE(
                bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty())
                << "no step buttons";
            const QRect thumb
                = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
            EXPECT_EQ(thumb.height(), 50) << "a quarter of the bar for a page of four";
            QImage track(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            track.setDevicePixelRatio(ratio);
            track.fill(Theme::shell());
            bar.render(&track);
            const auto along = [&](int y) { return track.pixelColor(int(4 * ratio), int(y * ratio)); };
            EXPECT_TRUE(near(along(2), Theme::shell())) << "the bar's ends are bare";
            EXPECT_TRUE(near(along(198), Theme::shell()));
            EXPECT_FALSE(near(along(thumb.center().y()), Theme::shell())) << "the thumb";
        }
    }
}

TEST_F(ControlsTest, ATabularLabelKeepsEveryDigitInACellOfOneWidth)
{
    const QFont inter = Fonts::text(40, QFont::Medium);
    ASSERT_EQ(QFontInfo(inter).family(), QStringLiteral("Inter"));
    // The face's own figures differ in width, which made changing numbers jump.
    ASSERT_NE(QFontMetricsF(inter).horizontalAdvance(QStringLiteral("1111")),
        QFontMetricsF(inter).horizontalAdvance(QStringLiteral("0000")));
    EXPECT_DOUBLE_EQ(TabularDigits::width(inter, QStringLiteral("11:11.1")),
        TabularDigits::width(inter, QStringLiteral("00:00.0")));

    const auto picture = [](const QString& text) {
        TabularLabel label(text, 40, QFont::Medium, Theme::text);
        label.setAutoFillBackground(true);
        label.resize(label.sizeHint());
        return label.grab().toImage();
    };
    const QImage ones = picture(QStringLiteral("Step 1 of 4"));
    const QImage eights = picture(QStringLiteral("Step 8 of 4"));
    ASSERT_EQ(ones.size(), eights.size());
    // What follows the changed digit stays where it was, pixel for pixel.
    const int after = int(std::ceil(TabularDigits::width(inter, QStringLiteral("Step 1"))));
    const QRect tail(after, 0, ones.width() - after, ones.height());
    EXPECT_EQ(ones.copy(tail), eights.copy(tail));
    EXPECT_NE(ones, eights);
}
