/*
 * Checks the two halves of editing an effect on a step. An edit changes the effect with a given id
 * and answers with a fraction of the step to seek to; the second function turns such a fraction
 * into a time, or into nothing when the playhead can stay.
 */
#include "model/EffectEditing.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace Qt::StringLiterals;

namespace {

TEST(EffectEdits, SeekFractionAndTextLimit)
{
    std::vector<StepEffect> effects(2);
    effects[1].start = 0.2;
    effects[1].end = 0.5;
    const auto id = effects[1].id;
    const StepEffect untouched = effects[0];

    // Editing the end seeks 0.02 before it, so the effect is still visible: 0.7 gives 0.68. With
    // the end at 0.21 that would be 0.19, before the start, so the start of 0.2 is used.
    EXPECT_NEAR(*editEffect(effects, id, EffectField::end, [](StepEffect& e) { e.end = 0.7; }), 0.68, 1e-12);
    EXPECT_DOUBLE_EQ(effects[1].end, 0.7);
    EXPECT_DOUBLE_EQ(*editEffect(effects, id, EffectField::end, [](StepEffect& e) { e.end = 0.21; }), 0.2);
    EXPECT_DOUBLE_EQ(
        *editEffect(effects, id, EffectField::color, [](StepEffect& e) { e.color = StepEffect::Tint::white; }), 0.2);
    EXPECT_DOUBLE_EQ(*editEffect(effects, id, EffectField::start, [](StepEffect& e) { e.start = 0.4; }), 0.4);

    editEffect(effects, id, EffectField::text, [](StepEffect& e) { e.text = QString(60, u'w'); });
    EXPECT_EQ(effects[1].text, QString(48, u'w'));
    EXPECT_EQ(effects[0], untouched);

    const auto before = effects;
    // An unknown id gives no fraction and leaves the list as it was.
    EXPECT_FALSE(editEffect(effects, QUuid::createUuid(), EffectField::x, [](StepEffect& e) { e.x = 0.1; }));
    EXPECT_EQ(effects, before);
}

TEST(EffectEdits, RevealTimes)
{
    StepEffect before;
    before.start = 0.2;
    before.end = 0.6;
    struct Case {
        EffectField field;
        double seekFraction;
        double playhead;
        std::optional<double> time;
    };
    // The effect runs from 10 + 0.2 * 5 = 11 s to 13 s. Start and end edits seek even from inside
    // it, the end to 10 + 0.68 * 5 = 13.4. Colour and text edits seek only from outside, where 11
    // counts as inside and 13 doesn't.
    const Case cases[] = {
        // A 5 s step starting at 10 s.
        {EffectField::end, 0.68, 12, 13.4},
        {EffectField::start, 0.2, 12, 11},
        {EffectField::color, 0.2, 12, std::nullopt},
        {EffectField::color, 0.2, 14, 11},
        {EffectField::text, 0.2, 13, 11},
        {EffectField::text, 0.2, 11, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto time = effectRevealTime(c.field, c.seekFraction, before, 10, 5, c.playhead);
        ASSERT_EQ(time.has_value(), c.time.has_value()) << c.playhead;
        if (c.time) {
            EXPECT_NEAR(*time, *c.time, 1e-9);
        }
    }
}

} // namespace
