/*
 * Pins the text behind the event type constants and the initial state of newly built events. Types
 * are compared by their text, so two constants with equal text stand for one type. The second test
 * builds events directly, without a dispatcher, and so has to release them itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/core/BoneKit.h"
#include "extensions/BoneKit/events/AnimationEvent.h"
#include "extensions/BoneKit/events/ArmatureEvent.h"
#include "extensions/BoneKit/events/FrameEvent.h"
#include "extensions/BoneKit/events/SoundEvent.h"

using namespace boneKit;

TEST(EventTest, TypeNames)
{
    // The table points at the constants themselves, so a changed text fails here. Two pairs share
    // a text on purpose of the check: FADE_IN with MOVEMENT_CHANGE, and ANIMATION_FRAME_EVENT with
    // MOVEMENT_FRAME_EVENT.
    const std::vector<std::pair<const std::string*, const char*>> names = {
        {&AnimationEvent::FADE_IN, "fadeIn"},
        {&AnimationEvent::MOVEMENT_CHANGE, "fadeIn"},
        {&AnimationEvent::FADE_OUT, "fadeOut"},
        {&AnimationEvent::START, "start"},
        {&AnimationEvent::COMPLETE, "complete"},
        {&AnimationEvent::LOOP_COMPLETE, "loopComplete"},
        {&AnimationEvent::FADE_IN_COMPLETE, "fadeInComplete"},
        {&AnimationEvent::FADE_OUT_COMPLETE, "fadeOutComplete"},
        {&ArmatureEvent::Z_ORDER_UPDATED, "zOrderUpdated"},
        {&SoundEvent::SOUND, "sound"},
        {&FrameEvent::ANIMATION_FRAME_EVENT, "animationFrameEvent"},
        {&FrameEvent::MOVEMENT_FRAME_EVENT, "animationFrameEvent"},
        {&FrameEvent::BONE_FRAME_EVENT, "boneFrameEvent"},
        {&BoneKit::DATA_VERSION, "2.3"},
    };
    for (const auto& name : names)
    {
        // The left side is a C string and the right side a std::string, so this compares
        // characters and not addresses.
        EXPECT_EQ(name.second, *name.first);
    }
}

TEST(EventTest, NewEventsCarryTheirTypeAndNothingElse)
{
    FrameEvent* frame = new FrameEvent(FrameEvent::BONE_FRAME_EVENT);
    EXPECT_EQ("boneFrameEvent", frame->getType());
    EXPECT_EQ("", frame->frameLabel);
    EXPECT_EQ(nullptr, frame->bone);
    EXPECT_EQ(nullptr, frame->armature);
    EXPECT_EQ(nullptr, frame->animationState);

    SoundEvent* sound = new SoundEvent(SoundEvent::SOUND);
    EXPECT_EQ("sound", sound->getType());
    EXPECT_EQ("", sound->sound);
    EXPECT_EQ(nullptr, sound->armature);

    AnimationEvent* animation = new AnimationEvent(AnimationEvent::MOVEMENT_CHANGE);
    // Built from one constant and compared with the other: both read "fadeIn", so a receiver
    // cannot tell them apart by type.
    EXPECT_EQ(AnimationEvent::FADE_IN, animation->getType());
    EXPECT_EQ(nullptr, animation->animationState);

    // Events are engine objects holding one reference: a release ends them.
    for (Event* event : std::vector<Event*>{frame, sound, animation, new ArmatureEvent(ArmatureEvent::Z_ORDER_UPDATED)})
    {
        EXPECT_EQ(1u, event->retainCount());
        event->release();
    }
}
