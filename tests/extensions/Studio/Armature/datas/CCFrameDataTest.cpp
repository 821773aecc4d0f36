/*
 * Pins what CCFrameData::copy() carries over: the pose, the tween settings and a separate copy of
 * the easing parameters, but not the start frame or the names. The source's kind matters, since a
 * plain CCBaseData gives its pose alone. The easing array is a raw owned pointer, so replacing it,
 * emptying it and copying a frame onto itself each have a test.
 */
#include <gtest/gtest.h>

#include "extensions/Studio/Armature/datas/CCFrameData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

/** A key frame whose every field differs from the defaults. */
void fill(CCFrameData& f, int paramCount)
{
    f.x = 11;
    f.skewX = 0.5f;
    f.a = 30;
    f.frameIndex = 12;
    f.duration = 4;
    f.tweenEasing = TWEEN_CUSTOM_EASING;
    f.isTween = false;
    f.displayIndex = -1;
    f.blendFunc = {0x0302, 1};
    f.eventName = "hit";
    f.movementName = "swing";
    f.soundName = "s";
    f.soundEffectName = "e";
    f.easingParamCount = paramCount;
    // Allocates one element even for a count of 0, which gives a frame with an array but no
    // parameters, the case CopyOfAFrameWithoutParametersDropsTheArray needs.
    f.easingParams = new float[paramCount > 0 ? paramCount : 1];
    for (int i = 0; i < paramCount; ++i)
    {
        // Eighths are exact in a float, so the tests can compare them with EXPECT_EQ.
        f.easingParams[i] = float(i) / 8;
    }
}

TEST(CCFrameDataTest, FreshFrameDefaults)
{
    CCFrameData f;
    EXPECT_EQ(f.duration, 1);
    EXPECT_TRUE(f.isTween);
    EXPECT_EQ(f.displayIndex, 0);
    EXPECT_EQ(f.blendFunc.src, 1u);
    EXPECT_EQ(f.blendFunc.dst, 771u);
    EXPECT_EQ(f.tweenEasing, TWEEN_LINEAR);
    EXPECT_EQ(f.easingParamCount, 0);
    EXPECT_EQ(f.easingParams, nullptr);
    EXPECT_EQ(f.scaleX, 1);
    EXPECT_EQ(f.a, 255);
}

TEST(CCFrameDataTest, CopyTakesTheTweenFieldsAndOwnsAFreshParameterArray)
{
    CCFrameData source;
    fill(source, 8);
    CCFrameData frame;
    frame.easingParamCount = 2;
    // The frame already owns a smaller array, which copy() has to replace by one with room for 8.
    frame.easingParams = new float[2]{9, 9};
    frame.copy(&source);

    EXPECT_EQ(frame.x, 11);
    EXPECT_EQ(frame.skewX, 0.5f);
    EXPECT_EQ(frame.a, 30);
    EXPECT_EQ(frame.duration, 4);
    EXPECT_EQ(frame.tweenEasing, TWEEN_CUSTOM_EASING);
    EXPECT_FALSE(frame.isTween);
    EXPECT_EQ(frame.displayIndex, -1);
    EXPECT_EQ(frame.blendFunc.src, 0x0302u);
    EXPECT_EQ(frame.blendFunc.dst, 1u);
    ASSERT_EQ(frame.easingParamCount, 8);
    ASSERT_NE(frame.easingParams, source.easingParams);
    // Writing to the source after the copy must not show in the frame, which keeps 7 / 8 = 0.875.
    source.easingParams[7] = 100;
    EXPECT_EQ(frame.easingParams[7], 7.0f / 8);

    // Neither the start frame nor the names travel.
    EXPECT_EQ(frame.frameIndex, 0);
    EXPECT_EQ(frame.eventName, "");
    EXPECT_EQ(frame.movementName, "");
    EXPECT_EQ(frame.soundName, "");
    EXPECT_EQ(frame.soundEffectName, "");
}

TEST(CCFrameDataTest, CopyOfAFrameWithoutParametersDropsTheArray)
{
    // The count says how many there are, even when an array is set.
    CCFrameData source;
    fill(source, 0);
    CCFrameData frame;
    fill(frame, 3);
    // The array of three that the frame owned has to go, leaving a null pointer to match the count
    // of 0.
    frame.copy(&source);
    EXPECT_EQ(frame.easingParamCount, 0);
    EXPECT_EQ(frame.easingParams, nullptr);
}

TEST(CCFrameDataTest, CopyFromItselfChangesNothing)
{
    CCFrameData frame;
    fill(frame, 8);
    const float* params = frame.easingParams;
    // Freeing the old array before reading the source would destroy the very parameters to be
    // copied, so the pointer must come through unchanged.
    frame.copy(&frame);
    EXPECT_EQ(frame.easingParams, params);
    ASSERT_EQ(frame.easingParamCount, 8);
    EXPECT_EQ(frame.easingParams[3], 3.0f / 8);
    EXPECT_EQ(frame.x, 11);
    EXPECT_EQ(frame.duration, 4);
    EXPECT_EQ(frame.eventName, "hit");
}

TEST(CCFrameDataTest, CopyFromAPlainPoseTakesOnlyThePose)
{
    CCBaseData pose;
    pose.y = 6;
    pose.hasColorInfo = true;
    CCFrameData frame;
    fill(frame, 2);
    frame.copy(&pose);
    EXPECT_EQ(frame.y, 6);
    // The whole pose is taken, defaults included: the 11 set by fill() becomes the 0 of the fresh
    // pose.
    EXPECT_EQ(frame.x, 0);
    EXPECT_TRUE(frame.hasColorInfo);
    // Duration and easing parameters keep what fill() gave them, as a plain pose has none to
    // offer.
    EXPECT_EQ(frame.duration, 4);
    EXPECT_EQ(frame.easingParamCount, 2);
    EXPECT_NE(frame.easingParams, nullptr);
}

}  // namespace
