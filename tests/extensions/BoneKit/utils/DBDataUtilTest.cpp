/*
 * Checks how skeleton parsing turns key frames written in armature space into values relative to
 * the parent bone, and how a timeline is sampled. Each test builds an XML document, parses it and
 * reads bones, timelines and frames back; one also plays the result through an assembled armature.
 * The expected numbers rest on one split: a relative key frame pose is the sum of the bone's rest
 * transform, the timeline's origin and the frame's own transform. The first key frame sets the
 * origin, so its own transform is zero.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/utils/DBDataUtil.h"
#include "tests/extensions/BoneKit/BoneKitArmature.h"
#include "tests/extensions/BoneKit/BoneKitXml.h"

using namespace boneKit;
using boneKit::test::armatureDocument;
using boneKit::test::parseSkeleton;

namespace {

// Radians per degree: the documents write skews in degrees, while the parsed transforms hold
// radians.
const float kDegree = 3.1415927f / 180;

// Looks only in the skeleton's first armature. at() throws on an animation or frame index out of
// range, but static_cast checks nothing, so the bone's timeline must really hold TransformFrames.
// The skeleton owns the frame and has to outlive the pointer.
TransformFrame* frameOf(const SkeletonData& skeleton, size_t animation, const std::string& bone, size_t index)
{
    AnimationData* data = skeleton.armatureDataList[0]->animationDataList.at(animation);
    return static_cast<TransformFrame*>(data->getTimeline(bone)->frameList.at(index));
}

}  // namespace

TEST(DBDataUtilTest, RotationUnwindsByTweenRotate)
{
    struct Case
    {
        int tweenRotate;
        float degrees;
    };
    // From 170 to -170 degrees the raw difference is -340, which wraps to 20. With 0 or 1 it stays
    // 20; 2 adds one full turn (380), while -1 and -2 take away one and two turns (-340 and -700).
    const std::vector<Case> cases = {{0, 20}, {1, 20}, {2, 380}, {-1, -340}, {-2, -700}};
    for (const Case& c : cases)
    {
        // tweenRotate stands on the first frame but shapes the value of the second, since it
        // describes the way from one to the other.
        auto skeleton = parseSkeleton(armatureDocument(
            "<bone name=\"b\"><transform scX=\"1\" scY=\"1\"/></bone>"
            "<animation name=\"m\" duration=\"48\"><timeline name=\"b\">"
            "<frame duration=\"24\" tweenRotate=\"" +
            std::to_string(c.tweenRotate) +
            "\"><transform skX=\"170\" skY=\"170\" scX=\"1\" scY=\"1\"/></frame>"
            "<frame duration=\"24\"><transform skX=\"-170\" skY=\"-170\" scX=\"1\" scY=\"1\"/></frame>"
            "</timeline></animation>"));
        const TransformTimeline* timeline = skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("b");
        EXPECT_NEAR(170 * kDegree, timeline->originTransform.skewX, 1e-5f);
        EXPECT_FLOAT_EQ(0, frameOf(*skeleton, 0, "b", 0)->transform.skewX);
        const TransformFrame* second = frameOf(*skeleton, 0, "b", 1);
        EXPECT_NEAR(c.degrees * kDegree, second->transform.skewX, 1e-4f) << c.tweenRotate;
        EXPECT_NEAR(c.degrees * kDegree, second->transform.skewY, 1e-4f) << c.tweenRotate;
        EXPECT_FLOAT_EQ(0, second->transform.scaleX) << "scales become differences";
    }
}

TEST(DBDataUtilTest, ChildBoneIsRelativeToItsParent)
{
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"c\" parent=\"p\"><transform x=\"15\" skX=\"28.6479\" scX=\"1\" scY=\"1\"/></bone>"
        "<bone name=\"p\"><transform x=\"10\" scX=\"2\" scY=\"2\"/></bone>"
        "<bone name=\"p\"><transform x=\"100\" scX=\"4\" scY=\"4\"/></bone>"  // the first of a name is the parent
        "<bone name=\"orphan\" parent=\"gone\"><transform x=\"7\" scX=\"1\" scY=\"1\"/></bone>"));
    const ArmatureData* armature = skeleton->armatureDataList[0];
    // "c" is written before "p", yet "p" comes first in the list: a parent has to be placed before
    // its children.
    EXPECT_EQ("p", armature->boneDataList[0]->name);
    const BoneData* child = armature->getBoneData("c");
    // (15 - 10) / 2 = 2.5 with the first "p". The second one would give (15 - 100) / 4 = -21.25.
    EXPECT_FLOAT_EQ(2.5f, child->transform.x);
    EXPECT_FLOAT_EQ(1, child->transform.scaleX) << "the child keeps its own scale";
    // 28.6479 degrees is 0.5 radians; the parent is not turned, so nothing is taken off.
    EXPECT_NEAR(0.5f, child->transform.skewX, 1e-5f);
    // global keeps the position as written, in armature space, next to the relative one in
    // transform.
    EXPECT_FLOAT_EQ(15, child->global.x);
    EXPECT_FLOAT_EQ(7, armature->getBoneData("orphan")->transform.x) << "a missing parent leaves it a root";
}

TEST(DBDataUtilTest, OneFrameTimelineHoldsItsValuesInTheOrigin)
{
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"b\"><transform x=\"1\" scX=\"1\" scY=\"1\"/></bone>"
        "<animation name=\"m\" duration=\"24\"><timeline name=\"b\">"
        "<frame z=\"2\"><transform x=\"5\" skX=\"30\" scX=\"1.5\" scY=\"1\" pX=\"3\" pY=\"4\"/></frame>"
        "</timeline></animation>"));
    const TransformTimeline* timeline = skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("b");
    const TransformFrame* frame = frameOf(*skeleton, 0, "b", 0);
    // The origin is the key frame less the bone's rest transform: 5 - 1 = 4 for x, and 1.5 - 1 =
    // 0.5 for the scale.
    EXPECT_FLOAT_EQ(4, timeline->originTransform.x);
    EXPECT_NEAR(30 * kDegree, timeline->originTransform.skewX, 1e-6f);
    EXPECT_FLOAT_EQ(0.5f, timeline->originTransform.scaleX);
    EXPECT_FLOAT_EQ(3, timeline->originPivot.x);
    // The origin already holds the whole offset, so anything left in the frame would be counted
    // twice when the parts are added.
    const float zero[] = {frame->transform.x, frame->transform.skewX, frame->transform.scaleX, frame->pivot.x,
                          frame->pivot.y};
    for (float value : zero)
    {
        EXPECT_FLOAT_EQ(0, value);
    }
    EXPECT_FLOAT_EQ(2, frame->zOrder) << "no slot on the bone";
}

TEST(DBDataUtilTest, FramesUnderAnAnimatedParentFollowItsPose)
{
    // The parent moves from x 0 to x 20 over the first second; the child stays at x 30 in
    // armature space, so relative to the parent it goes from 30 to 10.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"p\"><transform scX=\"1\" scY=\"1\"/></bone>"
        "<bone name=\"c\" parent=\"p\"><transform x=\"30\" scX=\"1\" scY=\"1\"/></bone>"
        "<animation name=\"m\" duration=\"48\">"
        "<timeline name=\"p\"><frame duration=\"24\"><transform scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"24\"><transform x=\"20\" scX=\"1\" scY=\"1\"/></frame></timeline>"
        "<timeline name=\"c\"><frame duration=\"12\"><transform x=\"30\" scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"12\"><transform x=\"30\" scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"24\"><transform x=\"30\" scX=\"1\" scY=\"1\"/></frame></timeline>"
        "</animation>"));
    // At 0, 0.5 and 1 s the parent stands at x 0, 10 and 20, so the child is at 30, 20 and 10
    // relative to it. Less the first value, 30, that leaves 0, -10 and -20. The middle key frame
    // falls between two of the parent's, so the parent's pose there has to be interpolated.
    const float expected[] = {0, -10, -20};
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_NEAR(expected[i], frameOf(*skeleton, 0, "c", i)->transform.x, 1e-5f) << i;
    }
}

TEST(DBDataUtilTest, ParentWithoutKeyFramesStandsInItsRestPose)
{
    // "still" samples the parent at x 100; in "rest" the parent has no timeline of its own,
    // so the child is measured against the parent's rest pose whichever animation came first.
    const std::string bones = "<bone name=\"p\"><transform x=\"10\" scX=\"2\" scY=\"2\"/></bone>"
                              "<bone name=\"c\" parent=\"p\"><transform x=\"15\" scX=\"1\" scY=\"1\"/></bone>";
    const std::string still = "<animation name=\"still\" duration=\"24\">"
                              "<timeline name=\"p\"><frame><transform x=\"100\" scX=\"1\" scY=\"1\"/></frame></timeline>"
                              "<timeline name=\"c\"><frame><transform x=\"15\" scX=\"1\" scY=\"1\"/></frame></timeline>"
                              "</animation>";
    const std::string rest = "<animation name=\"rest\" duration=\"24\">"
                             "<timeline name=\"c\"><frame><transform x=\"15\" scX=\"1\" scY=\"1\"/></frame><frame><transform x=\"19\" scX=\"1\" scY=\"1\"/></frame></timeline>"
                             "</animation>";
    // The same two animations in both orders: a parent pose left over from "still" would show only
    // when "still" is handled first.
    auto stillFirst = parseSkeleton(armatureDocument(bones + still + rest));
    auto restFirst = parseSkeleton(armatureDocument(bones + rest + still));
    for (int i = 0; i < 2; i++)
    {
        // "rest" is animation 1 in one skeleton and 0 in the other, hence the different indices
        // for the same key frames.
        const TransformFrame* a = frameOf(*stillFirst, 1, "c", i);
        const TransformFrame* b = frameOf(*restFirst, 0, "c", i);
        EXPECT_FLOAT_EQ(a->transform.x, b->transform.x) << i;
    }
    // (19 − 10) / 2 = 4.5 from the rest pose, less the bone's 2.5.
    EXPECT_FLOAT_EQ(2, frameOf(*restFirst, 0, "c", 1)->transform.x);
    // A bone without a timeline in an animation gets the one shared HIDE_TIMELINE object, so it is
    // recognised by address.
    EXPECT_EQ(&TransformTimeline::HIDE_TIMELINE, restFirst->armatureDataList[0]->animationDataList[0]->getTimeline("p"));
}

TEST(DBDataUtilTest, ChildrenKeepTheirKeyFramesPastTheParentsLastKeyFrame)
{
    // Both tracks end with a key frame of duration 0 at the end of the 1 s clip, which no frame
    // of the parent covers: by then the parent has moved from x 0 to x 20 and turned by 90
    // degrees (its rest pose is at x 5), while the child stays at (30, 4) in armature space.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"p\"><transform x=\"5\" scX=\"1\" scY=\"1\"/></bone>"
        "<bone name=\"c\" parent=\"p\"><transform x=\"35\" scX=\"1\" scY=\"1\"/></bone>"
        "<animation name=\"m\" duration=\"24\" loop=\"1\" scale=\"1\" fadeInTime=\"0\">"
        "<timeline name=\"p\" scale=\"1\">"
        "<frame duration=\"24\" tweenEasing=\"0\"><transform scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"0\"><transform x=\"20\" skX=\"90\" skY=\"90\" scX=\"1\" scY=\"1\"/></frame></timeline>"
        "<timeline name=\"c\" scale=\"1\"><frame duration=\"24\" tweenEasing=\"0\">"
        "<transform x=\"30\" y=\"4\" scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"0\"><transform x=\"30\" y=\"4\" scX=\"1\" scY=\"1\"/></frame></timeline>"
        "</animation>"));
    const TransformFrame* last = frameOf(*skeleton, 0, "c", 1);
    ASSERT_FLOAT_EQ(1, last->position);
    // Relative to the parent's last pose, (30, 4) is 4 along the parent's x and 10 against its y.
    const BoneData* child = skeleton->armatureDataList[0]->getBoneData("c");
    const TransformTimeline* timeline = skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("c");
    // The three stored parts have to be added to get the relative pose. For x the rest transform
    // gives 35 - 5 = 30, the origin 30 - 30 = 0 and the last frame 4 - 30 = -26, together 4. For y
    // they are 0, 4 and -14, together -10.
    EXPECT_NEAR(4, child->transform.x + timeline->originTransform.x + last->transform.x, 1e-4f);
    EXPECT_NEAR(-10, child->transform.y + timeline->originTransform.y + last->transform.y, 1e-4f);

    // Played up to just before its end (both tracks tween into their last key frames; the
    // advance that completes the clip samples its start again), the child has all but reached
    // where its last key frame puts it.
    std::unique_ptr<Armature> armature = boneKit::test::assembleArmature(*skeleton);
    armature->getAnimation()->gotoAndPlay("m", 0);
    // A step of no time works out the start pose, so that the bones' global positions can be read
    // before the clip moves.
    armature->advanceTime(0);
    const Bone* bone = armature->getBone("c");
    EXPECT_NEAR(30, bone->global.x, 1e-3f);
    EXPECT_NEAR(4, bone->global.y, 1e-3f);
    // The steps add up to 0.9999 s. The child is tweened relative to a parent that moves and
    // turns, so halfway it need not stand at (30, 4); only the two ends are checked.
    for (float step : {0.25f, 0.25f, 0.25f, 0.2499f})
    {
        armature->advanceTime(step);
    }
    // At 0.9999 s the parent is at about 19.998, hence the wider tolerance of 0.01.
    EXPECT_NEAR(20, armature->getBone("p")->global.x, 0.01f);
    EXPECT_NEAR(30, bone->global.x, 0.01f);
    EXPECT_NEAR(4, bone->global.y, 0.01f);
}

TEST(DBDataUtilTest, TimelineSampling)
{
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"b\"/><animation name=\"m\" duration=\"48\"><timeline name=\"b\">"
        "<frame duration=\"12\"><transform x=\"0\" skX=\"170\" scX=\"1\" scY=\"1\"/></frame>"
        "<frame duration=\"12\" tweenEasing=\"NaN\"><transform x=\"10\" skX=\"-170\" scX=\"1\" scY=\"3\"/></frame>"
        "<frame duration=\"24\"><transform x=\"40\" scX=\"1\" scY=\"1\"/></frame>"
        "</timeline></animation>"));
    TransformTimeline* timeline = skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("b");
    DBTransform result;
    // 0.25 s is halfway through the first frame, which lasts 0.5 s, so x is halfway from 0 to 10.
    DBDataUtil::getTimelineTransform(timeline, 0.25f, result);
    EXPECT_FLOAT_EQ(5, result.x);
    // Halfway between 170 and -170 as written is 0. The stored origin of 170 with the unwound half
    // step of 10 would give 180, so sampling works on the written values.
    EXPECT_NEAR(0, result.skewX, 1e-5f) << "skews are interpolated without unwinding";
    // 0.75 s is halfway through the second frame; with a tween x would be 25 on the way from 10 to
    // 40.
    DBDataUtil::getTimelineTransform(timeline, 0.75f, result);
    EXPECT_FLOAT_EQ(10, result.x) << "NaN easing holds the frame";
    EXPECT_FLOAT_EQ(3, result.scaleY);
    DBDataUtil::getTimelineTransform(timeline, 1.5f, result);
    EXPECT_FLOAT_EQ(40, result.x) << "the last frame holds";

    // A time past the 2 s timeline, a time that is no number and a timeline without frames to
    // sample all leave the result as it was. A caller therefore has to set the result to something
    // meaningful before the call.
    DBTransform untouched;
    untouched.x = 99;
    DBDataUtil::getTimelineTransform(timeline, 5, untouched);
    DBDataUtil::getTimelineTransform(timeline, NAN, untouched);
    DBDataUtil::getTimelineTransform(&TransformTimeline::HIDE_TIMELINE, 0, untouched);
    EXPECT_FLOAT_EQ(99, untouched.x);
}
