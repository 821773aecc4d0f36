/*
 * Checks the arithmetic of CCBaseData, the pose record of bones and frames: subtract() writes "to
 * minus from" into the record it is called on, getColor() narrows int channels to bytes, and
 * copying takes values but not object identity. The tween may pass the destination as one of the
 * operands too, so the tests run subtract() both into a third record and in place. Records live on
 * the stack here, so their reference counts must not reach zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/Studio/Armature/datas/CCBaseData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

const float kTwoPi = 6.2831855f;

TEST(CCBaseDataTest, SubtractGivesTheDifferenceWithSkewsWrappedOnceUnderTheLimit)
{
    struct Case
    {
        const char* what;
        float skewDifference;
        bool limit;
        float tweenRotate;  // of the target frame
        float expectedSkewX;
    };
    // With the limit on, a difference beyond pi is moved by one turn towards zero: 3.5 becomes 3.5
    // - 6.2832 = -2.7832, and 7 becomes 0.7168. The target's tweenRotate is then added in whole
    // turns, limit or not: -2.7832 + 6.2832 = 3.5, and for -0.5 it is 0.5 - 3.1416 = -2.6416.
    const Case cases[] = {
        {"within a half turn", 1, true, 0, 1},
        {"past a half turn", 3.5f, true, 0, 3.5f - kTwoPi},
        {"past a full turn: one wrap only", 7, true, 0, 7 - kTwoPi},
        {"below minus a half turn", -3.5f, true, 0, -3.5f + kTwoPi},
        {"no limit", 3.5f, false, 0, 3.5f},
        {"one extra turn after the wrap", 3.5f, true, 1, float(double(3.5f - kTwoPi) + 2 * M_PI)},
        {"half a turn back", 0.5f, false, -0.5f, float(0.5 - M_PI)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CCBaseData from;
        from.x = 1;
        from.y = 2;
        from.scaleX = 2;
        from.skewX = 0.25f;
        from.skewY = -0.25f;
        CCBaseData to;
        to.x = 4;
        to.y = -1;
        to.scaleY = 3;
        to.skewX = 0.25f + k.skewDifference;
        // skewY runs opposite to skewX, as in a pure rotation, so both wrap at the same size of
        // difference.
        to.skewY = -0.25f - k.skewDifference;
        to.tweenRotate = k.tweenRotate;
        to.zOrder = 9;

        CCBaseData diff;
        // Values unlike those of either operand, so that a write to these two fields would show.
        diff.zOrder = 5;
        diff.tweenRotate = 0.5f;
        diff.subtract(&from, &to, k.limit);
        EXPECT_FLOAT_EQ(diff.x, 3);
        EXPECT_FLOAT_EQ(diff.y, -3);
        // An unset scale is 1, so the differences are 1 - 2 = -1 and 3 - 1 = 2.
        EXPECT_FLOAT_EQ(diff.scaleX, -1);
        EXPECT_FLOAT_EQ(diff.scaleY, 2);
        EXPECT_NEAR(diff.skewX, k.expectedSkewX, 1e-5);
        // The extra turns are taken from skewY where skewX gains them: -3.5 wraps to 2.7832, and
        // one turn less gives -3.5 again.
        EXPECT_NEAR(diff.skewY, -k.expectedSkewX, 1e-5);
        EXPECT_EQ(diff.zOrder, 5);  // left as it was
        EXPECT_EQ(diff.tweenRotate, 0.5f);
    }
}

// One flag among the three records is enough, the destination's own included, so a stale flag on a
// reused record also brings the colours in.
TEST(CCBaseDataTest, SubtractTakesColourWhenAnyOfTheThreeRecordsHasIt)
{
    struct Case
    {
        const char* what;
        bool self, from, to;
    };
    const Case cases[] = {
        {"none", false, false, false},
        {"the target only", true, false, false},
        {"from only", false, true, false},
        {"to only", false, false, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CCBaseData from;
        from.hasColorInfo = k.from;
        from.a = 200;
        from.r = 10;
        CCBaseData to;
        to.hasColorInfo = k.to;
        to.a = 100;
        to.b = 55;
        CCBaseData diff;
        diff.hasColorInfo = k.self;
        diff.subtract(&from, &to, false);

        const bool any = k.self || k.from || k.to;
        EXPECT_EQ(diff.hasColorInfo, any);
        // Channels left unset are 255, hence r is 255 - 10 = 245 and b is 55 - 255 = -200. With no
        // flag the channels are written as 0, not left at the 255 they start with.
        EXPECT_EQ(diff.a, any ? -100 : 0);
        EXPECT_EQ(diff.r, any ? 245 : 0);
        EXPECT_EQ(diff.g, 0);
        EXPECT_EQ(diff.b, any ? -200 : 0);
    }
}

TEST(CCBaseDataTest, SubtractInPlaceWorksFieldByField)
{
    // The tween makes a record the difference of itself and another: this is to, or from.
    CCBaseData from;
    from.x = 1;
    from.skewX = -3;
    from.hasColorInfo = true;
    from.a = 55;

    CCBaseData to;
    to.x = 5;
    to.skewX = 1;
    to.tweenRotate = 1;
    to.subtract(&from, &to, true);
    EXPECT_FLOAT_EQ(to.x, 4);
    // 4 wraps to 4 - 2pi, then one turn is added back.
    EXPECT_NEAR(to.skewX, 4, 1e-5);
    // 255 - 55: clearing the destination's channels before they are read would give -55 here.
    EXPECT_EQ(to.a, 200);
    EXPECT_TRUE(to.hasColorInfo);

    CCBaseData other;
    other.x = 10;
    // Now the destination is the record being subtracted: x is 10 - 1 = 9 and a is 255 - 55 = 200.
    from.subtract(&from, &other, false);
    EXPECT_FLOAT_EQ(from.x, 9);
    EXPECT_EQ(from.a, 200);
}

TEST(CCBaseDataTest, ColourChannelsAreCutToTheirLowEightBits)
{
    struct Case
    {
        int value;
        int byte;
    };
    // The value wraps modulo 256 and is not clamped: 300 - 256 = 44, and -1 becomes 255.
    const Case cases[] = {{-1, 255}, {256, 0}, {300, 44}, {255, 255}, {0, 0}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.value);
        CCBaseData d;
        d.r = d.g = d.b = d.a = k.value;
        const ccColor4B c = d.getColor();
        EXPECT_EQ(c.r, k.byte);
        EXPECT_EQ(c.g, k.byte);
        EXPECT_EQ(c.b, k.byte);
        EXPECT_EQ(c.a, k.byte);
    }

    CCBaseData d;
    d.setColor(ccc4(1, 2, 3, 4));
    EXPECT_EQ(d.r, 1);
    EXPECT_EQ(d.g, 2);
    EXPECT_EQ(d.b, 3);
    EXPECT_EQ(d.a, 4);
}

TEST(CCBaseDataTest, ValueCopiesTakeThePoseButNotTheObject)
{
    CCBaseData source;
    source.x = 3;
    source.zOrder = 2;
    source.skewY = 0.5f;
    source.scaleX = 4;
    source.tweenRotate = 1;
    source.hasColorInfo = true;
    source.g = 7;
    // Raises the source's count to 2, so that a copied count would differ from the 1 of a new
    // object.
    source.retain();

    CCBaseData copy(source);
    CCBaseData assigned;
    assigned = source;
    for (const CCBaseData* d : {&copy, &assigned})
    {
        EXPECT_EQ(d->x, 3);
        EXPECT_EQ(d->zOrder, 2);
        EXPECT_EQ(d->skewY, 0.5f);
        EXPECT_EQ(d->scaleX, 4);
        EXPECT_EQ(d->tweenRotate, 1);
        EXPECT_TRUE(d->hasColorInfo);
        EXPECT_EQ(d->g, 7);
        EXPECT_EQ(d->retainCount(), 1u);
        EXPECT_NE(d->objectId, source.objectId);
    }
    // Brings the count back to 1; one more release would try to delete an object on the stack.
    source.release();
}

}  // namespace
