#ifndef LANTERN_TESTS_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_PHYSICSFIXTURE_H
#define LANTERN_TESTS_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_PHYSICSFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {

/** A retained world with gravity (0, -100) and a recording script engine that takes
 *  assertions. Collision type 1 is the ground, 2 the boxes. */
class PhysicsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = RecordingScriptEngine::install();
        engine->acceptAsserts = true;
        world = CCPhysicsWorld::create(0, -100);
        world->retain();
    }

    void TearDown() override
    {
        engine->onCall = nullptr;
        CC_SAFE_RELEASE_NULL(world);
        CCPoolManager::purgePoolManager();
        RecordingScriptEngine::uninstall();
    }

    bool asserted(const std::string& message) const
    {
        for (const std::string& a : engine->asserts)
        {
            if (a == message)
                return true;
        }
        return false;
    }

    /** A static 200 x 20 box whose top is at y = 0. */
    CCPhysicsBody* ground()
    {
        CCPhysicsBody* body = world->createBoxBody(0, 200, 20);
        body->setPosition(0, -10);
        body->setCollisionType(1);
        return body;
    }

    /** A dynamic 10 x 10 box of mass 1 centred at (x, y). */
    CCPhysicsBody* box(float x, float y)
    {
        CCPhysicsBody* body = world->createBoxBody(1, 10, 10);
        body->setPosition(x, y);
        body->setCollisionType(2);
        return body;
    }

    /** Empties the autorelease pool, as the end of a frame does. */
    void drain() { CCPoolManager::sharedPoolManager()->pop(); }

    /** Takes every body out with its shapes and joints. */
    void clearBodies()
    {
        while (world->getAllBodies()->count())
            static_cast<CCPhysicsBody*>(world->getAllBodies()->objectAtIndex(0))->removeSelf(true);
        steps(1);
    }

    void steps(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            world->step(dt);
    }

    int events(const std::string& name) const
    {
        int n = 0;
        for (const auto& c : engine->callsNamed("executeEvent"))
            n += c.str == name ? 1 : 0;
        return n;
    }

    RecordingScriptEngine* engine = nullptr;
    CCPhysicsWorld* world = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
