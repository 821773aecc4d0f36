/*
 * Plays short clips on an assembled armature and checks the poses, events and state ownership that
 * result. Helpers write the clips as XML text, a Player parses them and builds the armature, a
 * play call starts a clip and advanceTime moves the clock, after which a test reads the bone's
 * tween, the animation states or the recorded events. Times follow from 24 frames a second: 12
 * frames last 0.5 s and 48 last 2 s. Animation events wait in a queue until an advance dispatches
 * them. Animation and timeline states come from pools shared by all armatures, so a state can pass
 * from one player to another.
 */
#include <cmath>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../BoneKitArmature.h"
#include "../BoneKitXml.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/animation/TimelineState.h"
#include "extensions/BoneKit/events/AnimationEvent.h"
#include "extensions/BoneKit/events/ArmatureEvent.h"
#include "extensions/BoneKit/events/FrameEvent.h"
#include "extensions/BoneKit/events/SoundEvent.h"
#include "extensions/BoneKit/events/SoundEventManager.h"
#include "extensions/BoneKit/utils/DBNaN.h"
#include "extensions/BoneKit/utils/TransformUtil.h"
#include "support/TestHelpers.h"

using namespace boneKit;

namespace {

/** A frame of bone "b" lasting the given number of frames (24 a second). */
std::string frame(int duration, float x, const std::string& event = "", float skewDegrees = 0)
{
    std::string text = "<frame duration=\"" + std::to_string(duration) + "\"";
    if (!event.empty())
    {
        text += " event=\"" + event + "\"";
    }
    // Both skews get the same angle, so the bone turns without being sheared.
    return text + "><transform x=\"" + std::to_string(x) + "\" skX=\"" + std::to_string(skewDegrees) +
           "\" skY=\"" + std::to_string(skewDegrees) + "\" scX=\"1\" scY=\"1\"/></frame>";
}

/** Bone "b" with slot "s" and one clip per entry: name, length in frames, loop, timeline
 *  attributes and frames. */
struct Clip
{
    std::string name;
    int duration;
    // How often the clip plays: 0 repeats without end, a positive number plays that many times,
    // and -1 plays once and then fades out by itself.
    int loop;
    // XML placed as it is inside the animation element, so it can also hold main frames ahead of
    // the timeline.
    std::string timeline;
};

std::string document(const std::vector<Clip>& clips)
{
    std::string body = "<bone name=\"b\"/><skin name=\"\"><slot name=\"s\" parent=\"b\" z=\"0\">"
                       "<display name=\"img\" type=\"image\"/></slot></skin>";
    for (const Clip& clip : clips)
    {
        // The clip's own fade-in time is 0, which is what a start with a negative fade-in takes
        // over.
        body += "<animation name=\"" + clip.name + "\" duration=\"" + std::to_string(clip.duration) + "\" loop=\"" +
                std::to_string(clip.loop) + "\" scale=\"1\" fadeInTime=\"0\">" + clip.timeline + "</animation>";
    }
    return test::armatureDocument(body);
}

// The attributes argument replaces the default text as a whole, so a caller that passes an offset
// has to repeat the scale if it wants one.
std::string timeline(const std::string& frames, const std::string& attributes = "scale=\"1\"")
{
    return "<timeline name=\"b\" " + attributes + ">" + frames + "</timeline>";
}

/** Parsed data and an armature assembled from it; the data outlives the armature. */
struct Player
{
    // Must stay the first member: members are initialised in this order, and the armature is
    // assembled from the parsed data.
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Armature> armature;
    std::vector<std::string> events;

    explicit Player(const std::vector<Clip>& clips)
        : data(test::parseSkeleton(document(clips))), armature(test::assembleArmature(*data))
    {
    }

    ~Player()
    {
        // Done by hand because events is declared last and would otherwise be destroyed first,
        // while the armature still holds listeners that write into it.
        armature.reset();
    }

    // A duration of -1 keeps the clip's length and a NaN loop keeps the clip's loop count. The
    // fade-out mode makes a new clip replace the one playing on layer 0.
    AnimationState* play(const std::string& name, float fadeInTime = 0, float loop = NaN)
    {
        return armature->getAnimation()->gotoAndPlay(name, fadeInTime, -1, loop, 0, "",
                                                     Animation::SAME_LAYER_AND_GROUP, true, true, false);
    }

    // Appends the event's type for each dispatch, or the frame label for a frame event. When
    // advance is given, its value is read as the listener runs, so "start@1" means the event
    // arrived during advance 1. The integer must live as long as the listener can be called.
    void record(const std::string& type, int* advance = nullptr)
    {
        armature->addEventListener(
            type,
            [this, advance](Event* event) {
                std::string entry = event->getType();
                if (FrameEvent* frameEvent = dynamic_cast<FrameEvent*>(event))
                {
                    entry = frameEvent->frameLabel;
                }
                if (advance)
                {
                    entry += "@" + std::to_string(*advance);
                }
                events.push_back(entry);
            },
            "");
    }

    Bone* bone() { return armature->getBone("b"); }
};

}  // namespace

TEST(AnimationTest, ALoopedClipReportsItsLifeInOrder)
{
    Player player({{"walk", 48, 2, timeline(frame(24, 0) + frame(24, 10))}});
    int advance = 0;
    // The fade-out types are recorded too, although none is expected: a clip that has played its
    // two loops keeps its state and doesn't fade.
    for (const std::string* type : {&AnimationEvent::FADE_IN, &AnimationEvent::FADE_OUT, &AnimationEvent::START,
                                    &AnimationEvent::COMPLETE, &AnimationEvent::LOOP_COMPLETE,
                                    &AnimationEvent::FADE_IN_COMPLETE, &AnimationEvent::FADE_OUT_COMPLETE})
    {
        player.record(*type, &advance);
    }
    std::vector<std::string> ids;
    player.armature->addEventListener(
        AnimationEvent::COMPLETE,
        [&ids](Event* event) { ids.push_back(static_cast<AnimationEvent*>(event)->getMovementID()); }, "");

    AnimationState* state = player.play("walk", 0.3f);
    ASSERT_NE(nullptr, state);
    // The loop counter is the number the listeners append. 20 steps of 0.25 s make 5 s, one second
    // more than the two loops of 2 s, so a report repeated after the end would show up as well.
    for (advance = 1; advance <= 20; ++advance)
    {
        player.armature->advanceTime(0.25f);
    }
    // Queued by the start's advance by 0, then at 0.5 s (weight 1), 2 s and 4 s.
    const std::vector<std::string> expected = {"fadeIn@1", "start@1", "fadeInComplete@2", "loopComplete@8",
                                               "complete@16"};
    EXPECT_EQ(expected, player.events);
    EXPECT_EQ(std::vector<std::string>{"walk"}, ids);
    EXPECT_FALSE(player.armature->getAnimation()->getIsPlaying());
    EXPECT_TRUE(player.armature->getAnimation()->getIsComplete());
    EXPECT_FLOAT_EQ(10, player.bone()->tween.x) << "the last pose stays";
}

TEST(AnimationTest, KeyFramesPassedInOneAdvanceAreReportedInOrder)
{
    // Five frames of 0.5 s each, 2.5 s in all.
    Player player({{"walk", 60, 0,
                    timeline(frame(12, 0, "e0") + frame(12, 1, "e1") + frame(12, 2, "e2") + frame(12, 3, "e3") +
                             frame(12, 4, "e4"))}});
    player.record(FrameEvent::BONE_FRAME_EVENT);
    player.play("walk");
    // The first frame's event is queued when the clip starts and needs an advance to be heard.
    player.armature->advanceTime(0.1f);
    EXPECT_EQ(std::vector<std::string>{"e0"}, player.events);
    player.events.clear();
    // Moves from 0.1 s to 2.2 s, which lies in the fifth frame (2.0 to 2.5 s), so one advance
    // enters four frames.
    player.armature->advanceTime(2.1f);
    const std::vector<std::string> expected = {"e1", "e2", "e3", "e4"};
    EXPECT_EQ(expected, player.events) << "the frames passed over first, the frame reached last";
}

TEST(AnimationTest, TimelinePlaybackHoldsWrapsAndAppliesSingleFrames)
{
    // Four frames of 0.5 s at x 0, 10, 20, 30; the last one tweens back to the first.
    const std::string steps = frame(12, 0) + frame(12, 10) + frame(12, 20) + frame(12, 30);
    {
        SCOPED_TRACE("loop 2 stops on its last key frame");
        Player player({{"walk", 48, 2, timeline(steps)}});
        player.play("walk");
        // 7 steps reach 1.75 s, halfway through the last frame (1.5 to 2.0 s). The tween from 30
        // back to 0 is then at 15.
        for (int i = 0; i < 7; ++i)
        {
            player.armature->advanceTime(0.25f);
        }
        EXPECT_NEAR(15, player.bone()->tween.x, 1e-3) << "first loop: the last frame tweens to the first";
        // 8 more steps reach 3.75 s, the same place in the second loop. No loop follows it, so
        // there is no first frame to tween to and x stays at 30.
        for (int i = 0; i < 8; ++i)
        {
            player.armature->advanceTime(0.25f);
        }
        EXPECT_NEAR(30, player.bone()->tween.x, 1e-3) << "last loop: the last frame is held";
    }
    {
        SCOPED_TRACE("loop 0 never stops");
        Player player({{"walk", 48, 0, timeline(steps)}});
        player.play("walk");
        // The same 3.75 s in a single advance. With endless looping the last frame still tweens
        // back, which gives 15 again.
        player.armature->advanceTime(3.75f);
        EXPECT_NEAR(15, player.bone()->tween.x, 1e-3);
    }
    {
        SCOPED_TRACE("a single key frame is applied once");
        Player player({{"pose", 48, 0, timeline(frame(48, 7, "only"))}});
        player.record(FrameEvent::BONE_FRAME_EVENT);
        player.play("pose");
        // Five advances stay within the 2 s clip, and only one of them may report the frame.
        for (int i = 0; i < 5; ++i)
        {
            player.armature->advanceTime(0.3f);
        }
        EXPECT_EQ(std::vector<std::string>{"only"}, player.events);
    }
}

TEST(AnimationTest, TheTweenFromTheLastKeyFrameToTheFirstTurnsTheShortWay)
{
    // The angles are 0, 170 and 340 degrees. From 340 back to 0 the short way is 20 degrees
    // forward, the long way 340 degrees back.
    Player player({{"turn", 36, 0, timeline(frame(12, 0, "", 0) + frame(12, 0, "", 170) + frame(12, 0, "", 340))}});
    const TransformTimeline* data = player.data->getArmatureData("a")->animationDataList[0]->getTimeline("b");
    const float first = static_cast<TransformFrame*>(data->frameList[0])->transform.skewX;
    const float last = static_cast<TransformFrame*>(data->frameList[2])->transform.skewX;
    // Guards the fixture: if the stored angles lay closer than half a turn, a plain difference
    // would already be the short way and the test would prove nothing.
    ASSERT_GT(std::fabs(first - last), TransformUtil::PI) << "the fixture must make the long way the wrong one";

    player.play("turn");
    // Stops exactly where the last key frame begins, so start is its own pose. The next 0.25 s is
    // half of that frame.
    player.armature->advanceTime(1.0f);
    const float start = player.bone()->tween.skewX;
    player.armature->advanceTime(0.25f);
    const float half = player.bone()->tween.skewX - start;
    // Half of the shortened difference is 10 degrees. Turning the long way would give 170 degrees,
    // which also breaks the bound of 90 on the next line.
    EXPECT_NEAR(TransformUtil::formatRadian(first - last) * 0.5f, half, 1e-4);
    EXPECT_LT(std::fabs(half), TransformUtil::HALF_PI);
}

TEST(AnimationTest, OddTimelineScalesAndOffsetsTerminate)
{
    // Timelines that are shifted against the clip, run with a negative scale or have no length of
    // their own.
    const std::vector<std::string> attributes = {"scale=\"1\" offset=\"-0.25\"", "scale=\"-1\"",
                                                 "scale=\"0\" offset=\"0.5\"", "scale=\"1\" offset=\"-3.5\""};
    for (const std::string& attribute : attributes)
    {
        SCOPED_TRACE(attribute);
        Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10), attribute)}});
        player.play("walk");
        // 10 steps make 3 s and so cross the end of the 2 s clip. Returning from each call is part
        // of the check, as is a finite position.
        for (int i = 0; i < 10; ++i)
        {
            player.armature->advanceTime(0.3f);
            EXPECT_TRUE(std::isfinite(player.bone()->tween.x));
        }
    }
}

TEST(AnimationTest, ZeroAndNaNLengthsGiveNoEndlessClock)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}, {"empty", 0, 1, timeline(frame(1, 0))}});
    Animation* animation = player.armature->getAnimation();
    // The third argument is the wanted length in seconds; 0 can't be turned into a speed by
    // division, so the scale stays 1.
    AnimationState* stretched = animation->gotoAndPlay("walk", 0, 0);
    ASSERT_NE(nullptr, stretched);
    EXPECT_FLOAT_EQ(1, stretched->getTimeScale()) << "a duration of 0 plays the clip at once";
    EXPECT_TRUE(std::isfinite(stretched->getCurrentTime()));
    AnimationState* empty = player.play("empty");
    ASSERT_NE(nullptr, empty);
    // A clip without length has nothing left to play, so the first advance completes it.
    player.armature->advanceTime(0.5f);
    EXPECT_TRUE(empty->getIsComplete());
}

TEST(AnimationTest, ACompleteListenerRestartingAOneFrameClipTerminates)
{
    // One frame lasts about 0.042 s, so an advance by 0.1 s always gets past its end.
    Player player({{"blink", 1, 1, timeline(frame(1, 0))}});
    int calls = 0;
    Animation* animation = player.armature->getAnimation();
    player.armature->addEventListener(
        AnimationEvent::COMPLETE,
        [&](Event*) {
            ++calls;
            // Each complete event starts the clip again, which leads to another complete event.
            // Only the limit on events per advance ends this chain.
            animation->gotoAndPlay("blink", 0, -1, NaN, 0, "", Animation::SAME_LAYER_AND_GROUP, true, true, false);
        },
        "");
    player.play("blink");
    player.armature->advanceTime(0.1f);
    EXPECT_EQ(static_cast<int>(Armature::MAX_EVENTS_PER_ADVANCE), calls);
    player.armature->advanceTime(0.1f);
    EXPECT_EQ(static_cast<int>(2 * Armature::MAX_EVENTS_PER_ADVANCE), calls) << "the rest waits for the next advance";
    // With the listener gone nothing restarts the clip, and two more advances are enough to empty
    // the queue.
    player.armature->removeEventListener(AnimationEvent::COMPLETE);
    player.armature->advanceTime(0.1f);
    player.armature->advanceTime(0.1f);
    EXPECT_TRUE(player.armature->pendingEvents.empty());
}

TEST(AnimationTest, ListenersMayChangeTheRegistryAndKeepEvents)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}, {"run", 48, 0, timeline(frame(48, 0))}});
    std::vector<std::string> calls;
    Armature* armature = player.armature.get();
    // Registers two listeners for the start event. The first one removes both of them while the
    // event is being dispatched and adds a third in their place.
    const auto listenToStart = [&]() {
        armature->addEventListener(
            AnimationEvent::START,
            [&](Event*) {
                calls.push_back("first");
                armature->removeEventListener(AnimationEvent::START);
                armature->addEventListener(AnimationEvent::START, [&](Event*) { calls.push_back("added"); }, "");
            },
            "");
        armature->addEventListener(AnimationEvent::START, [&](Event*) { calls.push_back("second"); }, "");
    };
    listenToStart();
    Event* kept = nullptr;
    armature->addEventListener(
        AnimationEvent::FADE_IN,
        [&](Event* event) {
            // Keeps the event for the checks after the dispatch; it is paired with the release
            // below.
            event->retain();
            kept = event;
            // Clears the whole registry in the middle of a dispatch. The second fade-in listener
            // still gets its call, but the start event comes later in the queue and finds no
            // listeners.
            armature->removeAllEventListener();
        },
        "");
    armature->addEventListener(AnimationEvent::FADE_IN, [&](Event*) { calls.push_back("fadeIn second"); }, "");

    // First round: the fade-in event is dispatched ahead of the start event, so the clearing above
    // takes effect in between.
    player.play("walk");
    armature->advanceTime(0.1f);
    EXPECT_EQ((std::vector<std::string>{"fadeIn second"}), calls) << "removed before the start event's turn";
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(AnimationEvent::FADE_IN, kept->getType()) << "a retained event outlives its dispatch";
    EXPECT_EQ("walk", static_cast<AnimationEvent*>(kept)->getMovementID());
    kept->release();

    calls.clear();
    // Second round: the registry is empty again, so only the two start listeners are in it. The
    // one added during the dispatch has to wait for the next start event.
    listenToStart();
    player.play("run");
    armature->advanceTime(0.1f);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls) << "a dispatch walks the listeners it started with";
    // Third round: the replacement is the only start listener left.
    player.play("walk");
    armature->advanceTime(0.1f);
    EXPECT_EQ((std::vector<std::string>{"first", "second", "added"}), calls);
}

TEST(AnimationTest, AStateBackInThePoolIsForgottenByItsArmature)
{
    Player first({{"walk", 48, -1, timeline(frame(24, 0) + frame(24, 10))}});
    Player second({{"run", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    first.record(AnimationEvent::FADE_OUT_COMPLETE);
    AnimationState* walk = first.play("walk");
    // 2.5 s goes past the 2 s clip; the advance by 0.1 s after it brings the fade-out to its end,
    // and the state returns to the pool.
    first.armature->advanceTime(2.5f);
    first.armature->advanceTime(0.1f);
    ASSERT_EQ(std::vector<std::string>{"fadeOutComplete"}, first.events) << "loop −1 fades out by itself";
    Animation* animation = first.armature->getAnimation();
    EXPECT_EQ(nullptr, animation->getLastAnimationState());

    AnimationState* run = second.play("run");
    // The rest of the test depends on this: both players must have been given the same object,
    // which now belongs to the second one.
    ASSERT_EQ(walk, run) << "the pooled state is reused";
    // The animation remembers the name itself and doesn't read it from the state, which by now is
    // called "run".
    EXPECT_EQ("walk", animation->getLastAnimationName());
    EXPECT_EQ(nullptr, animation->getLastAnimationState());
    EXPECT_TRUE(animation->getIsComplete());
    // Must start a state of its own for "walk" and leave the second player's state alone, as the
    // last check confirms.
    animation->play();
    ASSERT_NE(nullptr, animation->getLastAnimationState());
    EXPECT_EQ("walk", animation->getLastAnimationState()->name) << "play restarts the armature's own clip";
    EXPECT_EQ("run", run->name);
}

TEST(AnimationTest, AStateAnAnimationHoldsHasNoSecondOwner)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    Player other({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    AnimationState* walk = player.play("walk");
    // Taken before the refused return, so the count shows whether the state got into the pool.
    const size_t pooled = AnimationState::poolSize();
    // The refusal is reported as text on standard output and not as an exception, so the output is
    // captured.
    lantern::test::StdoutCapture out;
    AnimationState::returnObject(walk);  // refused: the pool would hand it out while it plays
    EXPECT_NE(std::string::npos, out.finish().find("a state an animation holds"));
    EXPECT_EQ(pooled, AnimationState::poolSize());
    // Refused even by the animation that already holds the state, since a second entry would make
    // it two owners in one.
    EXPECT_THROW(player.armature->getAnimation()->addState(walk), std::invalid_argument);
    EXPECT_THROW(other.armature->getAnimation()->addState(walk), std::invalid_argument);
    // Shows that the state still plays after the three refusals.
    player.armature->advanceTime(0.1f);
    EXPECT_EQ(walk, player.armature->getAnimation()->getLastAnimationState());
}

TEST(AnimationTest, ABoneThatLeavesIsNoLongerPlayed)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    AnimationState* walk = player.play("walk");
    Bone* bone = player.bone();
    // Fetched while the bone is still in place, because the test has to delete the slot itself.
    Slot* slot = bone->slot;
    ASSERT_EQ(1u, walk->timelineStates.size());
    // Takes the bone out without deleting it, and the playing state must drop its timeline for the
    // bone in the same call.
    player.armature->removeBone(bone);  // its owner may free it now
    EXPECT_TRUE(walk->timelineStates.empty());
    delete bone;
    delete slot;
    // Runs after the bone is freed; a timeline state still pointing at it would write into
    // released memory here.
    player.armature->advanceTime(0.5f);
    EXPECT_EQ(nullptr, player.armature->getBone("b"));
}

TEST(AnimationTest, PooledStatesAreListedOnce)
{
    AnimationState* state = AnimationState::borrowObject();
    // Measured while the state is borrowed, so one accepted return raises the count by exactly 1.
    // A state listed twice could be handed to two borrowers.
    const size_t before = AnimationState::poolSize();
    AnimationState::returnObject(state);
    AnimationState::returnObject(state);
    EXPECT_EQ(before + 1, AnimationState::poolSize());
    TimelineState* timeline = TimelineState::borrowObject();
    const size_t timelines = TimelineState::poolSize();
    TimelineState::returnObject(timeline);
    TimelineState::returnObject(timeline);
    EXPECT_EQ(timelines + 1, TimelineState::poolSize());
}

TEST(AnimationTest, ACrossFadeMovesTheBoneFromOnePoseToTheOther)
{
    // Two clips with one key frame each, whose poses lie 20 apart in x.
    Player player({{"left", 48, 0, timeline(frame(48, -10))}, {"right", 48, 0, timeline(frame(48, 10))}});
    Bone* bone = player.bone();
    bone->origin.x = 0;
    int advance = 0;
    for (const std::string* type : {&AnimationEvent::FADE_IN, &AnimationEvent::FADE_OUT,
                                    &AnimationEvent::FADE_IN_COMPLETE, &AnimationEvent::FADE_OUT_COMPLETE})
    {
        player.record(*type, &advance);
    }
    player.play("left");
    // Set after play, since the listeners read it only when the events are dispatched by the next
    // advance.
    advance = 1;
    player.armature->advanceTime(0.1f);
    AnimationState* left = player.armature->getAnimation()->getLastAnimationState();
    // Read from the bone and not assumed to be -10: the later checks need only the distance of 20
    // between the poses.
    const float leftX = bone->tween.x;

    AnimationState* right = player.play("right", 0.5f);
    ASSERT_NE(left, right);
    advance = 2;
    // Half of the 0.5 s fade, so both weights are 0.5 and x lies midway, at leftX + 10.
    player.armature->advanceTime(0.25f);
    EXPECT_NEAR(0.5f, right->currentFadeWeight, 1e-5);
    EXPECT_NEAR(0.5f, left->currentFadeWeight, 1e-5);
    EXPECT_NEAR(0.5f * leftX + 0.5f * (leftX + 20), bone->tween.x, 1e-3) << "a weighted sum of both poses";
    // The first of these three advances reaches 0.5 s and ends the fade, so the last two events
    // carry the number 3.
    for (advance = 3; advance <= 5; ++advance)
    {
        player.armature->advanceTime(0.25f);
    }
    EXPECT_NEAR(leftX + 20, bone->tween.x, 1e-3);
    EXPECT_EQ(1u, player.armature->getAnimation()->layers[0].size()) << "the faded state left its layer";
    // The new state queues its fade-in as it starts; the old one its fade-out at its next advance.
    const std::vector<std::string> expected = {"fadeIn@1", "fadeInComplete@1", "fadeIn@2", "fadeOut@2",
                                               "fadeOutComplete@3", "fadeInComplete@3"};
    EXPECT_EQ(expected, player.events);
}

TEST(AnimationTest, AChildArmatureFollowsItsSlot)
{
    // Declared before the parent and therefore destroyed after it, so the data outlives the child
    // armature that the parent's slot holds.
    const std::unique_ptr<SkeletonData> childData(test::parseSkeleton(document(
        {{"idle", 48, 0, timeline(frame(48, 0))}, {"walk", 48, 0, timeline(frame(24, 0) + frame(24, 5))}})));
    Player parent({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}, {"run", 48, 0, timeline(frame(48, 0))}});
    // The unique pointer gives the child up because the slot takes it over with its display list.
    Armature* child = test::assembleArmature(*childData).release();
    Slot* slot = parent.armature->getSlot("s");
    ASSERT_NE(nullptr, slot);
    // Keeps the existing image at index 0 and puts the child at index 1.
    slot->setDisplayList({slot->displayList[0], child});
    Animation* childAnimation = child->getAnimation();

    // Started while the image is still shown, so the child only learns of "walk" when the slot
    // switches to it.
    parent.play("walk");
    slot->changeDisplay(1);
    EXPECT_EQ(child, slot->getChildArmature());
    EXPECT_EQ("walk", childAnimation->getLastAnimationName()) << "shown: plays the parent's last clip";

    slot->changeDisplay(-1);
    EXPECT_FALSE(childAnimation->isPlaying) << "hidden: stopped";
    EXPECT_EQ(nullptr, childAnimation->getLastAnimationState());

    // The child has no clip called "run", which makes it fall back to the first clip in its list.
    parent.play("run");
    slot->changeDisplay(1);
    EXPECT_TRUE(childAnimation->isPlaying);
    EXPECT_EQ("idle", childAnimation->getLastAnimationName()) << "without the parent's clip it plays its first";
}

TEST(AnimationTest, MixingTransformsNameTimelinesOfTheClip)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    AnimationState* state = player.play("walk");
    // The clip has no timeline of this name; the refused call leaves "b" unlisted, which the -1
    // below stands for.
    EXPECT_THROW(state->addMixingTransform("missing"), std::invalid_argument);
    EXPECT_EQ(-1, state->getMixingTransform("b"));
    state->addMixingTransform("b", 2, true);
    EXPECT_EQ(2, state->getMixingTransform("b"));
    EXPECT_EQ(1u, state->timelineStates.size());
    state->removeMixingTransform("b", false);
    EXPECT_EQ(-1, state->getMixingTransform("b"));
    EXPECT_EQ(1u, state->timelineStates.size()) << "with no list left, every timeline plays";
}

TEST(AnimationTest, AddingATimelineThatPlaysKeepsItsState)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    AnimationState* state = player.play("walk");
    player.armature->advanceTime(0.5f);
    ASSERT_EQ(1u, state->timelineStates.count("b"));
    // Remembers the object itself, so the check after the second add can tell a kept state from a
    // new one with equal values.
    TimelineState* playing = state->timelineStates["b"];
    const float x = playing->transform.x;
    state->addTimelineState("b");
    EXPECT_EQ(playing, state->timelineStates["b"]) << "a second state would orphan the first";
    EXPECT_EQ(x, playing->transform.x);
    // An unknown timeline is ignored here, whereas addMixingTransform throws for one.
    state->addTimelineState("missing");
    EXPECT_EQ(1u, state->timelineStates.size());
}

TEST(AnimationTest, AFadeInTakesOnlyTheStatesOwnArmatureAndStartsItsTimelinesAnew)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    Player other({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    AnimationState* state = player.play("walk");
    player.armature->advanceTime(0.5f);
    AnimationData* clip = state->clip;
    // A state belongs to one armature at a time. The call is refused before anything changes, so
    // the state still points at its own armature.
    EXPECT_THROW(state->fadeIn(other.armature.get(), clip, 0, 1, -1, 0, true, false), std::invalid_argument);
    EXPECT_EQ(player.armature.get(), state->armature.get());
    // Fading in again on the same armature goes back to time 0 and sets up the timeline afresh,
    // without leaving a second entry for the bone.
    state->fadeIn(player.armature.get(), clip, 0, 1, -1, 0, true, false);
    ASSERT_EQ(1u, state->timelineStates.count("b"));
    EXPECT_EQ(0, state->currentTime);
    player.armature->advanceTime(0.5f);
}

TEST(AnimationTest, MainFramesReportEventsAndSoundsEvenWithGaps)
{
    // The main frames cover 0.5 s of a 2 s clip.
    Player player({{"walk", 48, 0,
                    "<frame duration=\"6\" event=\"m0\" sound=\"step\"/><frame duration=\"6\" event=\"m1\"/>" +
                        timeline(frame(24, 0) + frame(24, 10))}});
    int advance = 0;
    player.record(FrameEvent::ANIMATION_FRAME_EVENT, &advance);
    player.record(AnimationEvent::START, &advance);
    std::vector<std::string> sounds;
    // The manager is shared by the whole program and this listener captures locals by reference,
    // so it has to be removed before the test ends.
    SoundEventManager::getInstance()->addEventListener(
        SoundEvent::SOUND,
        [&](Event* event) {
            SoundEvent* sound = static_cast<SoundEvent*>(event);
            EXPECT_EQ(player.armature.get(), sound->armature);
            sounds.push_back(sound->sound + "@" + std::to_string(advance));
        },
        "");
    // Starts at advance 0. The first main frame is reached at once: its sound is heard right here,
    // while its frame event waits in the queue for advance 1.
    player.play("walk");
    // 8 steps of 0.25 s play the 2 s clip through, including the 1.5 s that no main frame covers.
    for (advance = 1; advance <= 8; ++advance)
    {
        player.armature->advanceTime(0.25f);
    }
    SoundEventManager::getInstance()->removeEventListener(SoundEvent::SOUND);
    ASSERT_GE(player.events.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"start@1", "m0@1"}),
              std::vector<std::string>(player.events.begin(), player.events.begin() + 2));
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ("step@0", sounds.front()) << "sounds are dispatched at once, as the frame is reached";
}

// The first three values go into gotoAndPlay; the last three are the settings the resulting state
// must report.
struct StartCase
{
    const char* name;
    float fadeInTime;
    float duration;
    uint32_t layer;
    float stateFadeInTime;
    float timeScale;
    uint32_t stateLayer;
};

TEST(AnimationTest, StartArgumentsBecomeTheStatesSettings)
{
    // The clip lasts 2 s and has a fade-in time of 0.
    const std::vector<StartCase> cases = {
        {"negative fade-in takes the clip's", -1, -1, 0, 0, 1, 0},
        {"a duration stretches the clip", 0.5f, 4, 0, 0.25f, 0.5f, 0},
        {"a layer past the end opens the next one", 0, -1, 5, 0, 1, 0},
    };
    // In the second row a 2 s clip stretched to 4 s runs at scale 2 / 4 = 0.5, and the fade-in of
    // 0.5 s becomes 0.5 × 0.5 = 0.25 in the state's own time. In the third, no layer exists yet,
    // so asking for layer 5 opens layer 0.
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
        Animation* animation = player.armature->getAnimation();
        AnimationState* state =
            animation->gotoAndPlay("walk", c.fadeInTime, c.duration, NaN, c.layer, "", Animation::SAME_LAYER_AND_GROUP);
        ASSERT_NE(nullptr, state);
        EXPECT_FLOAT_EQ(c.stateFadeInTime, state->getFadeInTime());
        EXPECT_FLOAT_EQ(c.timeScale, state->getTimeScale());
        EXPECT_EQ(c.stateLayer, state->getLayer());
        EXPECT_EQ(state, animation->getState("walk", 9)) << "a layer past the end searches the top layer";
        EXPECT_EQ(nullptr, animation->gotoAndPlay("missing"));
        EXPECT_EQ(state, animation->getLastAnimationState()) << "an unknown clip changes nothing";
    }
}

TEST(AnimationTest, FadeOutModesChooseTheStatesToReplace)
{
    // The flag tells whether the first state must start to fade out. A mode the animation doesn't
    // know still replaces it.
    const std::vector<std::pair<std::string, bool>> modes = {
        {Animation::NONE, false}, {Animation::SAME_LAYER, true}, {"sameLayerAndGroup", true},
        {"unknown", true},        {Animation::SAME_GROUP, true}, {Animation::ALL, true},
    };
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.first);
        Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
        Animation* animation = player.armature->getAnimation();
        // Both states share layer 0 and group "g", so the first one matches each rule that looks
        // at the layer, the group or both.
        AnimationState* first = animation->gotoAndPlay("walk", 0, -1, NaN, 0, "g");
        animation->gotoAndPlay("walk", 0, -1, NaN, 0, "g", mode.first);
        // A negative phase marks a state that is fading out.
        EXPECT_EQ(mode.second, first->fadePhase < 0);
    }
}

TEST(AnimationTest, ZOrderChangesAreReportedBeforeQueuedEvents)
{
    Player player({{"walk", 48, 0, timeline(frame(24, 0) + frame(24, 10))}});
    player.record(ArmatureEvent::Z_ORDER_UPDATED);
    player.record(AnimationEvent::FADE_IN);
    player.play("walk");
    // Only marks the slot order dirty. The advance sorts the slots and reports that ahead of the
    // fade-in event, although play queued the event first.
    player.armature->getSlot("s")->setZOrder(4);
    player.armature->advanceTime(0.1f);
    EXPECT_EQ((std::vector<std::string>{"zOrderUpdated", "fadeIn"}), player.events);
    EXPECT_FALSE(player.armature->slotOrderDirty);
    // Removing by an unknown name does nothing, so the one slot is still there.
    player.armature->removeSlotByName("missing");
    player.armature->removeBoneByName("missing");
    EXPECT_EQ(1u, player.armature->memberSlots.size());
}

TEST(AnimationTest, OnlyTheDisplayControllerAnimationSwitchesTheDisplay)
{
    // A single frame with display index -1, which hides the slot when the clip is allowed to
    // switch displays.
    const std::string hide = "<frame duration=\"48\" displayIndex=\"-1\" event=\"e\"><transform scX=\"1\" scY=\"1\"/></frame>";
    // The flag is the expected onStage. With "walk" as controller the playing clip may hide the
    // slot; with "run" another animation is in charge and the slot stays visible.
    const std::vector<std::pair<std::string, bool>> controllers = {{"", false}, {"walk", false}, {"run", true}};
    for (const auto& controller : controllers)
    {
        SCOPED_TRACE(controller.first);
        Player player({{"walk", 48, 0, timeline(hide)}});
        player.record(FrameEvent::BONE_FRAME_EVENT);
        // Set before the clip starts, because its first frame is reached as soon as it plays.
        player.bone()->displayController = controller.first;
        player.play("walk");
        player.armature->advanceTime(0.1f);
        EXPECT_EQ(controller.second, player.armature->getSlot("s")->onStage);
        EXPECT_EQ(std::vector<std::string>{"e"}, player.events) << "events are raised either way";
    }
}
