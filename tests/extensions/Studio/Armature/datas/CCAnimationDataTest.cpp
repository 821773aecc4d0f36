/*
 * Checks how a CCAnimationData keeps its movements and how a CCMovementData keeps its bone tracks,
 * both looked up by name. The objects are made with new and released once the container has them,
 * so the later lookups also prove that the container holds its own reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Armature/datas/CCAnimationData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// The caller owns the one reference of the movement returned and must release it.
CCMovementData* movement(const std::string& name, int duration)
{
    CCMovementData* m = new CCMovementData();
    m->name = name;
    m->duration = duration;
    return m;
}

TEST(CCAnimationDataTest, MovementsAreStoredByNameAndListedInTheOrderAdded)
{
    CCAnimationData* animation = CCAnimationData::create();
    CCMovementData* walk = movement("walk", 10);
    CCMovementData* run = movement("run", 20);
    CCMovementData* walk2 = movement("walk", 30);
    for (CCMovementData* m : {walk, run, walk2})
    {
        animation->addMovement(m);
        m->release();  // the animation holds the only reference
    }

    // The later movement of a name replaces the first, whose name is listed again.
    EXPECT_EQ(animation->getMovementCount(), 2);
    // Adding walk2 drops the last reference to the first "walk", so from here that pointer must
    // not be used.
    EXPECT_EQ(animation->getMovement("walk"), walk2);
    EXPECT_EQ(animation->getMovement("walk")->duration, 30);
    EXPECT_EQ(animation->getMovement("run"), run);
    EXPECT_EQ(animation->getMovement("jump"), nullptr);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "run", "walk"}));
    EXPECT_EQ(walk2->retainCount(), 1u);
    // The animation from create() is autoreleased: popping the pool frees it and its movements, so
    // it has to follow the last check.
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(CCAnimationDataTest, MovementTracksByBoneName)
{
    CCMovementData* m = movement("walk", 10);
    EXPECT_TRUE(m->loop);
    EXPECT_EQ(m->scale, 1);
    EXPECT_EQ(m->tweenEasing, TWEEN_LINEAR);

    CCMovementBoneData* arm = new CCMovementBoneData();
    arm->init();
    arm->name = "arm";
    m->addMovementBoneData(arm);
    arm->release();
    // The pointer is still good after the release because the movement retained the track.
    EXPECT_EQ(m->getMovementBoneData("arm"), arm);
    EXPECT_EQ(m->getMovementBoneData("leg"), nullptr);
    m->release();
}

}  // namespace
