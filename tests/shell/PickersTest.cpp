#include "shell/kit/FormatPicker.h"
#include "shell/kit/IntentPicker.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace kestrava;

namespace {

QAbstractButton* named(const QWidget& parent, const QString& name)
{
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == name)
            return button;
    }
    return nullptr;
}

std::vector<QString> checked(const QWidget& parent)
{
    std::vector<QString> names;
    for (const QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        if (button->isChecked())
            names.push_back(button->accessibleName());
    }
    return names;
}

} // namespace

TEST(PickersTest, EachIntentTileWritesItsKindAndOneTileIsMarked)
{
    VideoIntent intent = VideoIntent::launch;
    int writes = 0;
    IntentPicker picker({[&] { return intent; },
        [&](VideoIntent v) {
            intent = v;
            ++writes;
        }});
    picker.resize(600, picker.sizeHint().height());
    picker.show();
    const struct {
        const char* title;
        VideoIntent intent;
    } cases[] = {{"Quick teaser", VideoIntent::shortVideo}, {"Walkthrough", VideoIntent::tour},
        {"Walkthrough", VideoIntent::tour}, {"Product launch", VideoIntent::launch}};
    int clicks = 0;
    for (const auto& c : cases) {
        QAbstractButton* tile = named(picker, QString::fromLatin1(c.title));
        ASSERT_NE(tile, nullptr) << c.title;
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(intent, c.intent) << c.title;
        EXPECT_EQ(writes, ++clicks);
        EXPECT_EQ(checked(picker), std::vector<QString>{QString::fromLatin1(c.title)});
    }

    intent = VideoIntent::tour;
    picker.refresh();
    EXPECT_EQ(checked(picker), std::vector<QString>{QStringLiteral("Walkthrough")});
}

TEST(PickersTest, EachFormatSegmentReportsOnceAndTheStripKeepsItsSize)
{
    std::vector<AspectRatio> selected;
    QWidget container;
    auto* row = new QHBoxLayout(&container);
    auto* picker = new FormatPicker(AspectRatio::landscape, [&](AspectRatio r) { selected.push_back(r); });
    row->addWidget(picker);
    container.resize(900, 60);
    container.show();
    EXPECT_EQ(picker->size(), picker->sizeHint());

    for (const char* name : {"16:9 X / PH", "9:16 Reels", "1:1", "16:9 X / PH"}) {
        QAbstractButton* segment = named(*picker, QString::fromUtf8(name));
        ASSERT_NE(segment, nullptr) << name;
        EXPECT_EQ(segment->toolTip(), QString::fromUtf8(name));
        QTest::mouseClick(segment, Qt::LeftButton);
    }
    EXPECT_EQ(selected,
        (std::vector<AspectRatio>{
            AspectRatio::landscape, AspectRatio::portrait, AspectRatio::square, AspectRatio::landscape}));
    // The mark follows what the owner passes, not the click.
    EXPECT_EQ(checked(*picker), std::vector<QString>{QStringLiteral("16:9 X / PH")});
    picker->setSelected(AspectRatio::square);
    EXPECT_EQ(checked(*picker), std::vector<QString>{QStringLiteral("1:1")});

    container.resize(300, 60);
    EXPECT_EQ(picker->size(), picker->sizeHint());
}
