/*
 * Checks what a tween writes into its bone: which key frames it moves between, how far along it
 * is, and what happens at the ends, at a loop and with unusual key frames. Many tests build a
 * one-bone armature from edited movement data, play it, advance it by a known time and compare the
 * bone's tween data with a value worked out by hand. Others use larger armatures to follow poses
 * from parent to child. The last test runs tweens without an armature and checks who keeps whom
 * alive.
 */
#include "extensions/Studio/Armature/animation/CCTween.h"

#include <cmath>

#include "MovementFixture.h"
#include "sprite_nodes/CCSprite.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::EventRecorder;
using lantern::test::MovementFixture;

namespace {

class TweenTest : public MovementFixture
{
protected:
    struct Key
    {
        int index;
        float x;
        const char* event;
        int easing;
        int alpha;  // below 0: no colour
        bool tween = true;
    };

    /** A one-bone armature "solo" whose movement "idle" has the given key frames. */
    CCArmature* solo(const std::vector<Key>& keys, int duration, bool loop)
    {
        registerArmature("solo", {{"root", "", 0, 0, {"a.png"}}}, 2.0f);
        CCMovementData* movement = manager()->getAnimationData("solo")->getMovement("idle");
        movement->duration = duration;
        movement->durationTween = duration;
        movement->loop = loop;
        CCMovementBoneData* track = movement->getMovementBoneData("root");
        // Key frames from the registration must not mix with the test's own.
        track->frameList.removeAllObjects();
        for (const Key& key : keys)
        {
            CCFrameData* frame = new CCFrameData();
            frame->frameIndex = key.index;
            frame->x = key.x;
            frame->eventName = key.event;
            frame->tweenEasing = static_cast<CCTweenType>(key.easing);
            frame->isTween = key.tween;
            if (key.alpha >= 0)
                frame->setColor(ccc4(255, 255, 255, key.alpha));
            track->addFrameData(frame);
            // The track holds its own reference now, so the one from new is given back.
            frame->release();
        }
        return make("solo");
    }

    /** The bone's transform relative to the other bone's, as text. */
    static std::string relative(CCBone* bone, CCBone* to)
    {
        // The inverse of the other transform takes out the motion both bones share, so the result
        // changes when one moves against the other. Rounding to fixed decimals keeps small float
        // noise out of the text comparison.
        CCAffineTransform t = CCAffineTransformConcat(bone->nodeToArmatureTransform(),
                                                      CCAffineTransformInvert(to->nodeToArmatureTransform()));
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f %.3f %.3f", t.a, t.b, t.c, t.d, t.tx, t.ty);
        return buf;
    }
};

TEST_F(TweenTest, WorldInfoFollowsTheSegmentAroundTheCurrentFrame)
{
    CCArmature* armature = make("walker");
    armature->getAnimation()->play("walk");
    // 12.6 frames into a 21-frame loop: frame 12, a fifth of the way from frame 10 to 20.
    armature->update(0.21f);

    CCBone* root = armature->getBone("root");
    EXPECT_NEAR(100, root->getWorldInfo()->x, 1e-3);
    EXPECT_NEAR(10, root->getWorldInfo()->y, 1e-3);
    CCAffineTransform t = root->nodeToArmatureTransform();
    EXPECT_NEAR(0, t.a, 1e-3);
    EXPECT_NEAR(-1, t.b, 1e-3);
    EXPECT_NEAR(0, t.d, 1e-3);
    EXPECT_NEAR(1, std::fabs(t.c), 1e-3);
    EXPECT_NEAR(100, t.tx, 1e-3);
    EXPECT_NEAR(10, t.ty, 1e-3);

    CCAffineTransform arm = armature->getBone("arm")->nodeToArmatureTransform();
    // The root's quarter turn sends the arm's offset of 10 along x to the y axis: 10 * 0 + 100 =
    // 100 and 10 * -1 + 10 = 0.
    EXPECT_NEAR(100, arm.tx, 1e-3);
    EXPECT_NEAR(0, arm.ty, 1e-3);
    EXPECT_NEAR(-1, arm.b, 1e-3);
    armature->release();
}

TEST_F(TweenTest, ChildArmatureBonesKeepTheirPoseUnderALoopingParent)
{
    struct Case
    {
        const char* name;
        const char* movement;
        bool ignore;
    };
    const Case cases[] = {{"completed movement", "swing", false}, {"bones ignoring the movement", "still", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCArmature* rig = make("rig");
        CCBone* holder = rig->getBone("holder");
        CCArmature* weapon = holder->getChildArmature();
        ASSERT_NE(nullptr, weapon);
        CCBone* hilt = weapon->getBone("hilt");
        CCBone* blade = weapon->getBone("blade");
        // The flag is set before play, because starting a movement is where bones are matched to
        // its tracks or hidden.
        hilt->setIgnoreMovementBoneData(c.ignore);
        blade->setIgnoreMovementBoneData(c.ignore);

        rig->getAnimation()->play("idle");
        weapon->getAnimation()->play(c.movement);
        step(rig, 8);
        ASSERT_TRUE(weapon->getAnimation()->getIsComplete());
        const std::string hiltPose = relative(hilt, holder);
        const std::string bladePose = relative(blade, hilt);
        // Thirty frames take the parent through its ten-frame loop three times, so a pose that is
        // added up on each pass would show as drift.
        for (int frame = 0; frame < 30; frame++)
        {
            step(rig, 1);
            EXPECT_EQ(hiltPose, relative(hilt, holder)) << "frame " << frame;
            EXPECT_EQ(bladePose, relative(blade, hilt)) << "frame " << frame;
        }
        rig->release();
    }
}

TEST_F(TweenTest, SingleKeyFrameShowsAtOnceOrBlendsOutOfTheCurrentPose)
{
    struct Case
    {
        int durationTo;
        int steps;
        float x;
    };
    // The blend eases out: half way through 10 frames it is sin(pi / 4) of the way.
    const Case cases[] = {{0, 0, 100}, {10, 5, 70.7107f}, {10, 10, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.durationTo);
        CCArmature* armature = solo({{0, 100, "", 0, -1}}, 20, true);
        CCBone* root = armature->getBone("root");
        // The blend starts from the pose the bone has when play is called, so x is put at 0 first.
        // Without a blend play itself writes the key frame, which is why the first case needs no
        // step.
        root->getTweenData()->x = 0;
        armature->getAnimation()->play("idle", c.durationTo);
        step(armature, c.steps);
        EXPECT_NEAR(c.x, root->getTweenData()->x, 1e-3);
        armature->release();
    }
}

TEST_F(TweenTest, KeyFramesThatDoNotTweenHoldUntilTheNext)
{
    struct Case
    {
        const char* name;
        int easing;
        bool tween;
        float x;
    };
    const Case cases[] = {{"linear", TWEEN_LINEAR, true, 5}, {"no easing", TWEEN_NONE, true, 0},
                          {"not tweened", TWEEN_LINEAR, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCArmature* armature = solo({{0, 0, "", c.easing, -1, c.tween}, {10, 10, "", 0, -1}}, 11, false);
        armature->getAnimation()->play("idle", 0);
        // Frame 5 of the segment from frame 0 to 10.
        armature->update(5.0f / 60 * 11 / 10);
        // The update is 5.5 frames, and 5.5 / 11 * 10 lands on frame 5. Halfway along, the linear
        // segment reads 5 while the two that hold still read 0.
        EXPECT_NEAR(c.x, armature->getBone("root")->getTweenData()->x, 1e-3);
        armature->release();
    }
}

TEST_F(TweenTest, DelayedTrackRunsAheadAndWraps)
{
    struct Case
    {
        float delay;
        int steps;
        float x;
    };
    // Key frames x 0 at frame 0 and x 20 at frame 20 of a 21-frame loop; a delay of 0.25 starts
    // the pass three quarters in, and past the end of the pass it wraps to the start.
    const Case cases[] = {{0, 0, 0}, {0, 1, 20.0f / 21}, {0.25f, 0, 15}, {0.25f, 1, 20 * 16.75f / 21},
                          {0.25f, 6, 20 * 0.75f / 21}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delay << " after " << c.steps);
        CCArmature* armature = solo({{0, 0, "", 0, -1}, {20, 20, "", 0, -1}}, 21, true);
        // The delay can be set after the armature exists because play reads it from the movement
        // data the manager holds.
        manager()->getAnimationData("solo")->getMovement("idle")->getMovementBoneData("root")->delay = c.delay;
        armature->getAnimation()->play("idle", 0);
        // A delay of 0.25 starts at 0.75 * 21 = 15.75 frames. One step makes 16.75; six make
        // 21.75, which wraps to 0.75. Times 20 / 21, these are the expected x values.
        step(armature, c.steps);
        EXPECT_NEAR(c.x, armature->getBone("root")->getTweenData()->x, 1e-3);
        armature->release();
    }
}

TEST_F(TweenTest, TrackWithoutClosingFrameHoldsItsLastKeyFrame)
{
    CCArmature* armature = make("walker");
    armature->getAnimation()->play("events", 0);
    CCBone* root = armature->getBone("root");
    // Frame 20 of 30 is the last key frame; from there on the bone stays at x 20.
    for (int frame = 0; frame < 29 && !armature->getAnimation()->getIsComplete(); frame++)
    {
        step(armature, 1);
        // The percent times 29, the last frame index, is the place in the movement, so the check
        // begins once the last key frame is reached.
        if (armature->getAnimation()->getCurrentPercent() * 29 >= 20)
        {
            EXPECT_FLOAT_EQ(20, root->getTweenData()->x) << "frame " << frame;
        }
    }
    EXPECT_FLOAT_EQ(20, root->getTweenData()->x);
    armature->release();
}

TEST_F(TweenTest, KeyFramesOutOfOrderNeverLoopTheSearch)
{
    CCArmature* armature = solo({{10, 10, "x", 0, -1}, {0, 0, "y", 0, -1}, {5, 5, "z", 0, -1}}, 20, true);
    EventRecorder recorder;
    recorder.listen(armature->getAnimation());
    armature->getAnimation()->play("idle", 0);
    for (int frame = 0; frame < 60; frame++)
    {
        step(armature, 1);
        // Three key frames can raise at most three events in a step. A search that kept going
        // round would raise more or never return.
        EXPECT_LE(recorder.take().size(), 3u) << "frame " << frame;
    }
    armature->release();
}

TEST_F(TweenTest, OvershootingColoursAreClampedAndNeverWrap)
{
    // The back easing runs past its end value, so an alpha going from 0 to 255 is driven above 255
    // before it settles.
    CCArmature* armature = solo({{0, 0, "", TWEEN_BACK_EASE_OUT, 0}, {10, 0, "", 0, 255}}, 11, false);
    armature->getAnimation()->play("idle", 0);
    CCBone* root = armature->getBone("root");
    CCNode* display = root->getDisplayRenderNode();
    ASSERT_NE(nullptr, display);
    int highest = 0;
    for (int frame = 0; frame < 10; frame++)
    {
        step(armature, 1);
        EXPECT_LE(root->getTweenData()->a, 255);
        highest = std::max(highest, (int)display->getOpacity());
        if (frame > 5)
        {
            // Late in the segment the alpha is near or above its end value. Cut to eight bits, 260
            // would show as 4, which this bound catches.
            EXPECT_GT(display->getOpacity(), 200) << "frame " << frame;
        }
    }
    EXPECT_EQ(255, highest);
    armature->release();
}

// A script may retain a bone's tween and the track it plays: the tween keeps the track, a tween
// its bone dropped (a new init, the bone's end) no longer reaches the bone or its frame data, and
// one the script made for the bone writes the frame data the bone has now.
TEST_F(TweenTest, ATweenKeptPastItsBoneKeepsItsTrackAndReachesNothingOfTheBone)
{
    CCMovementBoneData* track = new CCMovementBoneData();
    track->init();
    track->duration = 10;
    for (int index : {0, 10})
    {
        CCFrameData* frame = new CCFrameData();
        frame->frameIndex = index;
        frame->x = static_cast<float>(index);
        track->addFrameData(frame);
        frame->release();
    }
    CCBone* bone = new CCBone();
    bone->init("b");
    CCTween* first = bone->getTween();
    first->retain();
    first->play(track, 0, 10, 1, 0);
    // From here the tween's reference is the one that keeps the track, so the reads below depend
    // on play having retained it.
    track->release();
    ASSERT_EQ(track, first->getMovementBoneData());
    EXPECT_EQ(10, first->getMovementBoneData()->duration) << "the tween keeps the track it plays";
    first->update(0.1f);
    CCTween* made = CCTween::create(bone);
    made->retain();

    // The second init gives the bone a new tween and new frame data. The old tween is cut off from
    // the bone, while the one made by hand has to write to the new data.
    bone->init("b");
    CCTween* second = bone->getTween();
    second->retain();
    EXPECT_NE(first, second);
    // The test takes a reference again because it goes on passing the track to tweens that are
    // released one by one; the last line gives it back.
    track->retain();
    first->play(track, 0, 10, 1, 0);
    made->play(track, 0, 10, 1, 0);
    made->update(0.1f);
    EXPECT_EQ(0, bone->getTweenData()->displayIndex) << "a tween of the bone writes the bone's current data";
    // The bone ends here while three tweens made for it are still held. Each is then played,
    // stepped and moved to a frame without reaching the bone or its data. No value is compared:
    // the test passes by running to its end.
    bone->release();
    for (CCTween* tween : {first, second, made})
    {
        tween->play(track, 0, 10, 1, 0);
        tween->update(0.1f);
        tween->gotoAndPlay(3);
        tween->release();
    }
    track->release();
}

}  // namespace
