/*
 * Checks how vertex lists from Lua tables and from point arrays become Chipmunk vectors. The two
 * sources fail differently: a bad table still yields an array object, but an empty one, while a
 * null or empty point array yields no object at all. Refusals are compared through the assertion
 * texts the recording engine collects.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCPointArray.h"
#include "external/chipmunk/lantern_support/CCPhysicsVectorArray.h"
#include "support/LuaTestState.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {
namespace {

class PhysicsVectorArrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = RecordingScriptEngine::install();
        engine->acceptAsserts = true;
    }
    void TearDown() override
    {
        CCPoolManager::purgePoolManager();
        RecordingScriptEngine::uninstall();
    }
    RecordingScriptEngine* engine = nullptr;
    LuaTestState lua;
};

TEST_F(PhysicsVectorArrayTest, FlatLuaTablesBecomeVertices)
{
    const std::string refused =
        "CCPhysicsVectorArray::initWithLuaTable() - Invalid vertexes, expected a flat table of numbers "
        "{x1, y1, x2, y2, ...}: ";
    // Reading stops at the first nil, so {1, 2, nil, 4} gives one vertex. Numeric strings are
    // converted. Numbers pass through float, hence 0.1f and not 0.1. The refusal names the first
    // bad entry, which is 3 in {'1.5', 2, true, 'x'}. An empty table or a plain 42 gives no
    // vertices and no assertion.
    struct Case
    {
        const char* table;
        std::vector<cpVect> verts;
        std::string refusal;  // the assertion's reason, empty when none
    } cases[] = {
        {"{0, 0, 10, 0, 10, 10}", {cpv(0, 0), cpv(10, 0), cpv(10, 10)}, ""},
        {"{}", {}, ""},
        {"{1, 2, nil, 4}", {cpv(1, 2)}, ""},
        {"{'1.5', 2}", {cpv(1.5, 2)}, ""},
        {"{0.1, 0}", {cpv(0.1f, 0)}, ""},
        {"42", {}, ""},
        // What a script writes for a list of points is refused for its form, not its geometry.
        {"{0, 0, 10}", {}, "3 numbers, an odd count"},
        {"{'1.5', 2, true, 'x'}", {}, "entry 3 is a boolean"},
        {"{{0, 0}, {0, 10}, {10, 10}}", {}, "entry 1 is a table"},
        {"{{x = 0, y = 0}, {x = 0, y = 10}}", {}, "entry 1 is a table"},
        {"{0, 0, 0, 'ten'}", {}, "entry 4 is a string"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        engine->asserts.clear();
        ASSERT_EQ("", lua.run(std::string("__t = ") + c.table));
        // A value below the table shows that the call leaves the stack as it found it: two entries
        // before and two after.
        lua_pushinteger(lua.L, 99);
        lua_getglobal(lua.L, "__t");
        CCPhysicsVectorArray* array = CCPhysicsVectorArray::createFromLuaTable(-1, lua.L);
        EXPECT_EQ(2, lua_gettop(lua.L));
        lua_settop(lua.L, 0);
        EXPECT_EQ(c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refused + c.refusal},
                  engine->asserts);
        // A refused table has no vertices expected, so it must come back with count 0 and null
        // data.
        ASSERT_EQ(c.verts.size(), array->count());
        EXPECT_EQ(c.verts.empty(), array->data() == nullptr);
        for (size_t i = 0; i < c.verts.size(); ++i)
        {
            EXPECT_EQ(c.verts[i].x, array->data()[i].x) << i;
            EXPECT_EQ(c.verts[i].y, array->data()[i].y) << i;
        }
    }
}

TEST_F(PhysicsVectorArrayTest, PointArraysMustNotBeEmpty)
{
    const std::string message = "CCPhysicsVectorArray::initWithCCPointArray() - can't convert empty array";
    EXPECT_EQ(nullptr, CCPhysicsVectorArray::createFromCCPointArray(nullptr));
    // The 4 is a capacity: the array holds no points yet and is refused like null.
    EXPECT_EQ(nullptr, CCPhysicsVectorArray::createFromCCPointArray(CCPointArray::create(4)));
    EXPECT_EQ((std::vector<std::string>{message, message}), engine->asserts);
    CCPointArray* points = CCPointArray::create(2);
    points->add(CCPoint(1, 2));
    points->add(CCPoint(3, 4));
    CCPhysicsVectorArray* array = CCPhysicsVectorArray::createFromCCPointArray(points);
    ASSERT_NE(nullptr, array);
    ASSERT_EQ(2u, array->count());
    EXPECT_EQ(3.0, array->data()[1].x);
}

}  // namespace
}  // namespace test
}  // namespace lantern
