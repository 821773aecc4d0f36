/*
 * Runs collision listeners written in Lua against a falling box and checks how their return values
 * decide whether it lands. Each case builds its own world, registers a Lua function that logs
 * event names and returns the case's expression, then simulates two seconds. The box's final
 * height shows the decision, and the handler count shows that the world gives its listener back.
 */
#include <string>

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

namespace lantern {
namespace test {
namespace {

/** Collision listeners written in Lua, called by the Lua engine. */
class PhysicsCollisionProxyTest : public ::testing::Test, public BindingScript
{
protected:
    void SetUp() override { install(); }
    void TearDown() override
    {
        // Pooled objects are released while the Lua engine is still installed, as worlds among
        // them may hold Lua handlers.
        CCPoolManager::purgePoolManager();
        uninstall();
    }

    /** A handler id for the Lua function the expression gives. */
    int handler(const std::string& function)
    {
        // The function passes through a global, because executeString leaves no value to reference
        // here.
        stack->executeString(("__handler = " + function).c_str());
        lua_getglobal(L, "__handler");
        const int id = luabfix_ref_function(L, -1, 0);
        lua_pop(L, 1);
        return id;
    }
};

TEST_F(PhysicsCollisionProxyTest, BeginAndPreSolveResultsOfTheLuaListenerDecideTheCollision)
{
    struct Case
    {
        const char* result;
        // True when the result lets the box rest on the ground. Of the numbers, 1 accepts and 0.5
        // rejects.
        bool rests;
    } cases[] = {{"nil", false}, {"0.5", false}, {"true", true}, {"1", true}, {"'yes'", false}, {"error('x')", false},
                 // accepted at its beginning, then rejected before every solve
                 {"name == 'begin'", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        CCPhysicsWorld* world = CCPhysicsWorld::create(0, -100);
        CCPhysicsBody* ground = world->createBoxBody(0, 200, 20);
        ground->setPosition(0, -10);
        ground->setCollisionType(1);
        CCPhysicsBody* box = world->createBoxBody(1, 10, 10);
        box->setPosition(0, 20);
        box->setCollisionType(2);
        const int id = handler(std::string("function(name, event) __seen = (__seen or '') .. name .. ',' return ") +
                               c.result + " end");
        world->addCollisionScriptListener(id, 1, 2);
        stack->executeString("__seen = ''");
        // The ground's top is at 0, so a 10-unit box rests at 5. Rejected, it falls freely for 2 s
        // to about 20 - 0.5 × 100 × 4 = -180.
        for (int i = 0; i < 120; ++i)
            world->step(1.0f / 60);
        if (c.rests)
            EXPECT_NEAR(5.0f, box->getPositionY(), 0.5f);
        else
            EXPECT_LT(box->getPositionY(), -100.0f);
        lua_getglobal(L, "__seen");
        EXPECT_EQ(0u, std::string(lua_tostring(L, -1)).find("begin,")) << lua_tostring(L, -1);
        lua_pop(L, 1);
        lua_settop(L, 0);
        const int before = handlerCount();
        world->removeAllCollisionListeners();
        EXPECT_EQ(before - 1, handlerCount());
        CCPoolManager::sharedPoolManager()->pop();
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
