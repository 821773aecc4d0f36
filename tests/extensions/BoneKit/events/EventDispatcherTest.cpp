/*
 * Covers the event dispatcher and the sound registry. Listeners are stored by type text and key,
 * and the first test follows one dispatcher through registering, dispatching, removing one type
 * and removing everything. The events are made with new and handed to the dispatcher, so the test
 * does not release them itself.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/events/AnimationEvent.h"
#include "extensions/BoneKit/events/EventDispatcher.h"
#include "extensions/BoneKit/events/SoundEvent.h"
#include "extensions/BoneKit/events/SoundEventManager.h"

using namespace boneKit;

TEST(EventDispatcherTest, ListenersByTypeAndKey)
{
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.addEventListener(AnimationEvent::MOVEMENT_CHANGE, [&](Event*) { calls.push_back("change"); }, "1");
    dispatcher.addEventListener(AnimationEvent::FADE_IN, [&](Event*) { calls.push_back("fadeIn"); }, "2");
    EXPECT_TRUE(dispatcher.hasEventListener(AnimationEvent::FADE_IN));
    EXPECT_FALSE(dispatcher.hasEventListener(AnimationEvent::START));

    // FADE_IN and MOVEMENT_CHANGE hold the same text, so one dispatch runs both listeners. The
    // expected order fits registration order as well as key order.
    dispatcher.dispatchEvent(new AnimationEvent(AnimationEvent::FADE_IN));
    EXPECT_EQ((std::vector<std::string>{"change", "fadeIn"}), calls) << "both names are one type";

    dispatcher.removeEventListener(AnimationEvent::FADE_IN);
    EXPECT_FALSE(dispatcher.hasEventListener(AnimationEvent::MOVEMENT_CHANGE)) << "every key goes";
    dispatcher.dispatchEvent(new AnimationEvent(AnimationEvent::FADE_IN));
    dispatcher.dispatchEvent(new AnimationEvent(AnimationEvent::START));
    EXPECT_EQ(2u, calls.size()) << "events nobody listens to are still freed (checked by the leak checker)";

    dispatcher.addEventListener(AnimationEvent::START, [&](Event*) { calls.push_back("start"); }, "");
    dispatcher.removeAllEventListener();
    EXPECT_FALSE(dispatcher.hasEventListener(AnimationEvent::START));
}

TEST(EventDispatcherTest, TheSoundRegistryIsASingleton)
{
    SoundEventManager* manager = SoundEventManager::getInstance();
    EXPECT_EQ(manager, SoundEventManager::getInstance());
    // The registry already exists here, so constructing another one throws, and the check below
    // shows that the failed attempt did not replace the registered instance.
    EXPECT_THROW(SoundEventManager(), std::invalid_argument);
    EXPECT_EQ(manager, SoundEventManager::getInstance());
}
