/*
 * Plays movements and checks which events come out, in what order and after how many frames. A
 * typical test starts a movement, advances the armature in single frames or one large update, and
 * compares the strings the recorder collected since it was last emptied. Other tests cover misuse,
 * speed, and callbacks or scripts that take away the armature, a bone or the data while a movement
 * runs. A second fixture sends the movement events to a Lua function.
 */
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"

#include "MovementFixture.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::EventRecorder;
using lantern::test::MovementFixture;
using Events = std::vector<std::string>;

namespace {

class ArmatureAnimationTest : public MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        armature = make("walker");
        animation = armature->getAnimation();
        // Listening starts before a test plays anything, since a movement without a blend reports
        // its start inside play.
        recorder.listen(animation);
    }
    void TearDown() override
    {
        CC_SAFE_RELEASE(armature);
        MovementFixture::TearDown();
    }

    CCArmature* armature = nullptr;
    CCArmatureAnimation* animation = nullptr;
    EventRecorder recorder;
};

TEST_F(ArmatureAnimationTest, FrameEventsComeAfterTheBlendAndBeforeMovementEvents)
{
    animation->play("events");
    // The default blend of this movement takes ten frames and raises nothing. The tenth step
    // delivers the first key frame's event and then the start.
    step(armature, 9);
    EXPECT_EQ(Events{}, recorder.take());
    step(armature, 1);
    EXPECT_EQ((Events{"a", "START events"}), recorder.take());
    EXPECT_EQ("events", animation->getCurrentMovementID());
    step(armature, 30);
    EXPECT_EQ((Events{"b", "c", "COMPLETE events"}), recorder.take());
    EXPECT_EQ("", animation->getCurrentMovementID());
    step(armature, 10);
    EXPECT_EQ(Events{}, recorder.take());
}

TEST_F(ArmatureAnimationTest, OneBigStepRaisesEveryPassedKeyFrameBeforeCompletion)
{
    animation->play("events");
    step(armature, 10);
    recorder.take();
    // 0.55 s is 33 frames, more than the movement's 30, so b, c and the end fall into one update.
    // Each key frame passed has to raise its event in turn, not just the last one.
    armature->update(0.55f);
    EXPECT_EQ((Events{"b", "c", "COMPLETE events"}), recorder.take());
}

TEST_F(ArmatureAnimationTest, LoopingMovementStartsOnceAndCompletesEveryPass)
{
    // No blend: the start is delivered before play returns.
    animation->play("walk");
    EXPECT_EQ(Events{"START walk"}, recorder.take());
    step(armature, 21 * 3);
    EXPECT_EQ((Events{"LOOP walk", "LOOP walk", "LOOP walk"}), recorder.take());
    EXPECT_EQ("walk", animation->getCurrentMovementID());
}

TEST_F(ArmatureAnimationTest, CompletionCallbackCanStartTheNextMovement)
{
    // The hook runs inside the update that ends the first movement, so play is entered again
    // during delivery. The new movement must survive the rest of that update; the remaining steps
    // then carry it to its own completion.
    recorder.onMovementHook = [this](CCArmature*, MovementEventType type, const char* id) {
        if (type == COMPLETE && std::string(id) == "events")
            animation->play("A");
    };
    animation->play("events", 0);
    step(armature, 40);
    EXPECT_EQ((Events{"a", "START events", "b", "c", "COMPLETE events", "START A", "COMPLETE A"}),
              recorder.take());
}

TEST_F(ArmatureAnimationTest, MovementListsPlayEachEntryOnce)
{
    struct Case
    {
        bool loop;
        Events expected;
    };
    const Case cases[] = {
        {false, {"START A", "COMPLETE A", "START B", "COMPLETE B"}},
        {true, {"START A", "COMPLETE A", "START B", "COMPLETE B", "START A", "COMPLETE A", "START B"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop);
        // Each entry blends in over 5 frames. Without the loop the list stops after B; with it,
        // the 36 steps go back to A and reach B's second start.
        animation->playWithNames({"A", "B"}, 5, c.loop);
        step(armature, 36);
        EXPECT_EQ(c.expected, recorder.take());
    }

    // The array forms name the same list.
    CCArray* names = CCArray::create(CCString::create("B"), CCString::create("A"), nullptr);
    animation->playWithArray(names, 0, false);
    CCArray* indexes = CCArray::create(CCInteger::create(3), nullptr);
    step(armature, 20);
    animation->playWithIndexArray(indexes, 0, false);
    step(armature, 20);
    EXPECT_EQ((Events{"START B", "COMPLETE B", "START A", "COMPLETE A", "START B", "COMPLETE B"}), recorder.take());
}

TEST_F(ArmatureAnimationTest, JumpsRaiseNoFrameEvents)
{
    animation->play("events", 0);
    recorder.take();
    // The jump passes the key frames of b and c. Neither it nor the three steps after it may raise
    // their events late.
    animation->gotoAndPlay(25);
    EXPECT_EQ(Events{}, recorder.take());
    // Past the last key frame at 20 the bone holds it.
    EXPECT_FLOAT_EQ(20, armature->getBone("root")->getTweenData()->x);
    step(armature, 3);
    EXPECT_EQ(Events{}, recorder.take());

    animation->gotoAndPause(5);
    EXPECT_TRUE(animation->getIsPause());
    step(armature, 3);
    EXPECT_EQ(Events{}, recorder.take());
    // On this stretch of the track x equals the frame number, so 5 shows that the jump set the
    // pose and that the paused steps did not move it.
    EXPECT_NEAR(5, armature->getBone("root")->getTweenData()->x, 1e-4);
}

TEST_F(ArmatureAnimationTest, MisuseReportsAndLeavesThePlayingMovement)
{
    animation->play("walk");
    recorder.take();
    animation->play("missing");
    EXPECT_TRUE(asserted("m_pMovementData can not be null"));
    animation->playWithIndex(9);
    EXPECT_TRUE(asserted("(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())"));
    // Index 0 exists and 9 does not, and one bad index refuses the whole list. Had the first entry
    // been played, a START would show up among the events below.
    animation->playWithIndexes({0, 9}, 0, true);
    EXPECT_EQ("walk", animation->getCurrentMovementID());
    step(armature, 21);
    EXPECT_EQ(Events{"LOOP walk"}, recorder.take());

    // A frame outside the movement only logs; a movement of one frame jumps to its start.
    animation->gotoAndPlay(21);
    EXPECT_EQ("walk", animation->getCurrentMovementID());
    animation->play("one");
    animation->gotoAndPlay(0);
    EXPECT_FLOAT_EQ(0, animation->getCurrentPercent());
    EXPECT_FLOAT_EQ(7, armature->getBone("root")->getTweenData()->x);

    // Without an armature there is no animation data to look a name up in, so a different
    // assertion fires than for an unknown name.
    CCArmatureAnimation* bare = CCArmatureAnimation::create(nullptr);
    bare->play("walk");
    EXPECT_TRUE(asserted("m_pAnimationData can not be null"));
}

TEST_F(ArmatureAnimationTest, AnUnknownMovementIsNamedWithItsArmatureBeforeTheAssertion)
{
    test::StdoutCapture capture;
    animation->play("walkk");
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"Lantern: CCArmatureAnimation: armature \"walker\" has no movement \"walkk\""});
    EXPECT_TRUE(asserted("m_pMovementData can not be null"));
}

TEST_F(ArmatureAnimationTest, SpeedScaleReachesTweensAndChildArmatures)
{
    CCArmature* rig = make("rig");
    CCArmature* weapon = rig->getBone("holder")->getChildArmature();
    ASSERT_NE(nullptr, weapon);
    rig->getAnimation()->play("idle");
    // The scale has to travel from the outer animation to the bone's tween and on into the
    // armature that the bone holds.
    rig->getAnimation()->setSpeedScale(2);
    EXPECT_FLOAT_EQ(2, rig->getAnimation()->getProcessScale());
    EXPECT_FLOAT_EQ(2, rig->getBone("holder")->getTween()->getProcessScale());
    EXPECT_FLOAT_EQ(2, weapon->getAnimation()->getSpeedScale());
    rig->release();

    animation->play("walk");
    animation->setAnimationInternal(0.5f);
    animation->setSpeedScale(2);
    recorder.take();
    // At double speed 21 steps advance 42 frames, which is two passes of 21. The value given to
    // setAnimationInternal does not change that count.
    step(armature, 21);
    EXPECT_EQ((Events{"LOOP walk", "LOOP walk"}), recorder.take());
}

TEST_F(ArmatureAnimationTest, CallbacksMayRemoveTheArmatureOrItsData)
{
    // A callback that drops the last reference to the armature does not end it mid-update.
    CCArmature* rig = make("rig");
    EventRecorder other;
    other.listen(rig->getAnimation());
    other.onMovementHook = [rig](CCArmature*, MovementEventType type, const char*) {
        if (type == LOOP_COMPLETE)
            rig->release();
    };
    rig->getAnimation()->play("idle");
    // Nine steps stop one frame short of the loop. The tenth is a call of its own because the hook
    // releases the rig in it: rig must not be used after that, so the check reads the recorder.
    step(rig, 9);
    rig->update(1.0f / 60.0f);
    EXPECT_EQ((Events{"START idle", "LOOP idle"}), other.events);

    // The frame event text outlives the records a callback lets go.
    recorder.onFrameHook = [this](CCBone*, const char* name) {
        if (std::string(name) == "b")
        {
            // On b both the manager's entry and the animation's data let go of the movement. c and
            // the completion still follow in the same update, so their names must not be read from
            // freed records.
            manager()->removeArmatureFileInfo(path.c_str());
            animation->setAnimationData(CCAnimationData::create());
        }
    };
    animation->play("events", 0);
    recorder.take();
    armature->update(0.55f);
    EXPECT_EQ((Events{"b", "c", "COMPLETE events"}), recorder.take());
}

// The movement played goes with animation data a script replaces once nothing else holds it
// (here at the frame's end): the calls that read the movement then find none.
TEST_F(ArmatureAnimationTest, TheMovementPlayedEndsWithTheDataAScriptReplaces)
{
    animation->play("walk");
    manager()->removeArmatureFileInfo(path.c_str());
    animation->setAnimationData(CCAnimationData::create());
    // The pop frees the replaced data and the movement with it. The process scale is then the
    // speed scale alone, and the jump and the steps have to run without a movement.
    CCPoolManager::sharedPoolManager()->pop();
    animation->setSpeedScale(2);
    EXPECT_FLOAT_EQ(2, animation->getProcessScale());
    animation->gotoAndPlay(1);
    step(armature, 2);
}

TEST_F(ArmatureAnimationTest, BoneRemovedDuringAMovementIsNoLongerStepped)
{
    animation->play("walk");
    armature->removeBone(armature->getBone("arm"), false);
    CCPoolManager::sharedPoolManager()->pop();  // the bone goes now
    // 25 steps go past the end of the 21-frame pass, so the restart also has to manage without the
    // removed bone.
    step(armature, 25);
    EXPECT_EQ(nullptr, armature->getBone("arm"));
    EXPECT_EQ((Events{"START walk", "LOOP walk"}), recorder.take());
}

TEST_F(ArmatureAnimationTest, BonesWithoutATrackAreHiddenUnlessTheyIgnoreMovements)
{
    CCBone* arm = armature->getBone("arm");
    ASSERT_NE(nullptr, arm->getDisplayRenderNode());
    // The case that keeps the display runs first, because the other one hides it. The arm has a
    // track in the first movement and none in the second, so the second play is what hides it.
    for (bool ignore : {true, false})
    {
        SCOPED_TRACE(ignore);
        animation->play("walk");
        arm->setIgnoreMovementBoneData(ignore);
        animation->play("events");
        EXPECT_EQ(ignore, arm->getDisplayRenderNode() != nullptr);
    }
}

class ArmatureLuaSignalTest : public MovementFixture, public test::BindingScript
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        install();
    }
};

TEST_F(ArmatureLuaSignalTest, MovementSignalDeliversTypeAndName)
{
    ASSERT_EQ("", statements("events = {}\n"
                             "function onMovement(type, name)\n"
                             "  events[#events + 1] = type .. ':' .. name\n"
                             "end"));
    lua_getglobal(L, "onMovement");
    // The reference keeps the function reachable once it is popped, which leaves the Lua stack
    // empty for the check at the end.
    const int handler = luabfix_ref_function(L, -1, 0);
    lua_pop(L, 1);

    CCArmature* armature = make("walker");
    armature->connectMovementEventSignal(handler);
    // The script gets the type as a number, 0 for a start and 1 for a completion. The second
    // movement loops when played alone, but in a list that does not loop it reports a completion.
    armature->getAnimation()->playWithNames({"A", "walk"}, 0, false);
    step(armature, 30);
    EXPECT_EQ("0:A,1:A,0:walk,1:walk", eval("table.concat(events, ',')"));
    armature->release();
    EXPECT_EQ(0, lua_gettop(L));
}

}  // namespace
