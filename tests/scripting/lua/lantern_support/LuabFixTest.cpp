// Engine-object references and handler ids.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/LuaTestState.h"
#include "support/TestHelpers.h"

namespace {

using lantern::CCArray;
using lantern::CCObject;

class Unmapped : public CCObject
{
};

class LuabFixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lua_State* L = lua->L;
        luab_usertype(L, "CCObject");
        luab_usertype(L, "CCArray");
        luabfix_add_type_mapping(typeid(CCArray), "CCArray");
        luab_module(L, nullptr, 0);
        luab_beginmodule(L, nullptr);
        luab_cclass(L, "CCObject", "CCObject", "", nullptr);
        luab_cclass(L, "CCArray", "CCArray", "CCObject", nullptr);
        luab_endmodule(L);
    }

    void TearDown() override
    {
        lua.reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    /** Pushes the object as the global `name`, declared as CCObject. */
    void push(CCObject* obj, const char* name)
    {
        ASSERT_EQ(0, luabfix_pushusertype_ccobject(lua->L, obj->objectId, &obj->scriptId, obj, "CCObject"));
        lua_setglobal(lua->L, name);
    }

    std::unique_ptr<lantern::test::LuaTestState> lua{new lantern::test::LuaTestState};
};

TEST_F(LuabFixTest, PushesUseTheMappedDynamicTypeAndOneUserdata)
{
    CCArray* arr = CCArray::create();
    Unmapped* plain = new Unmapped;
    push(arr, "a");
    EXPECT_EQ(static_cast<int>(arr->objectId), arr->scriptId);
    push(arr, "b");
    push(plain, "p");
    EXPECT_EQ("CCArray,true,CCObject", lua->eval("luab.type(a), a == b, luab.type(p)"));
    // Recorded once under the object id, and rooted.
    EXPECT_EQ("true,CCArray,true", lua->eval(
        "REGISTRY['luabfix_refid_ptr_mapping'][" + std::to_string(arr->objectId) + "] ~= nil, "
        "REGISTRY['luabfix_refid_type_mapping'][" + std::to_string(arr->objectId) + "], "
        "next(REGISTRY['luab_value_root']) ~= nil"));
    EXPECT_EQ(-1, luabfix_pushusertype_ccobject(lua->L, 0, nullptr, nullptr, "CCObject"));
    EXPECT_TRUE(lua_isnil(lua->L, -1));
    lua_pop(lua->L, 1);
    delete plain;  // no engine is installed, so its userdata stays; the state never uses it again
}

TEST_F(LuabFixTest, TheFirstMappingOfAClassStays)
{
    luabfix_add_type_mapping(typeid(CCArray), "Other");
    EXPECT_STREQ("CCArray", luabfix_get_type_mapping(typeid(CCArray)));
    EXPECT_EQ(nullptr, luabfix_get_type_mapping(typeid(Unmapped)));
}

TEST_F(LuabFixTest, RemovalDetachesTheUserdata)
{
    CCArray* arr = new CCArray;
    arr->init();
    push(arr, "a");
    ASSERT_EQ("", lua->run("a.score = 1; keep = a"));
    int id = arr->scriptId;
    EXPECT_EQ(0, luabfix_remove_ccobject_by_refid(lua->L, id));
    EXPECT_EQ("true,nil,nil", lua->eval("luab.isnull(keep), keep.score, next(REGISTRY['luab_value_root'])"));
    // A second removal, an id never pushed and the id 0 change nothing and log nothing.
    lantern::test::StdoutCapture out;
    EXPECT_EQ(-2, luabfix_remove_ccobject_by_refid(lua->L, id));
    EXPECT_EQ(-1, luabfix_remove_ccobject_by_refid(lua->L, 0));
    EXPECT_EQ("", out.finish());
    // A new push of the same object makes a new userdata.
    arr->scriptId = 0;
    push(arr, "b");
    EXPECT_EQ("false,false", lua->eval("b == keep, luab.isnull(b)"));
    arr->release();
}

TEST_F(LuabFixTest, AFirstPushSeesWhatOtherWritersPutInTheRoot)
{
    // Before the object's first push the root got a userdata of its pointer through the generic
    // writer: of the same type, the push gives that userdata; of an unrelated type, its own.
    lua_State* L = lua->L;
    luab_usertype(L, "Other");
    luab_module(L, nullptr, 0);
    luab_beginmodule(L, nullptr);
    luab_cclass(L, "Other", "Other", "", nullptr);
    luab_endmodule(L);
    struct Case
    {
        const char* rootType;
        const char* seen;
    } cases[] = {{"CCArray", "true,CCArray"}, {"Other", "false,CCArray"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rootType);
        CCArray* arr = new CCArray;
        arr->init();
        luab_pushusertype_and_addtoroot(L, arr, c.rootType);
        lua_setglobal(L, "g");
        push(arr, "a");
        EXPECT_EQ(c.seen, lua->eval("a == g, luab.type(a)"));
        EXPECT_EQ(0, luabfix_remove_ccobject_by_refid(L, arr->scriptId));
        EXPECT_EQ("true,nil", lua->eval("luab.isnull(a), next(REGISTRY['luab_value_root'])"));
        arr->release();
    }
}

TEST_F(LuabFixTest, RemovalWithoutTypeRecordLogsAndStillDetaches)
{
    CCArray* arr = CCArray::create();
    push(arr, "a");
    ASSERT_EQ("", lua->run("REGISTRY['luabfix_refid_type_mapping'][" + std::to_string(arr->scriptId) +
                           "] = nil"));
    lantern::test::StdoutCapture out;
    EXPECT_EQ(-1, luabfix_remove_ccobject_by_refid(lua->L, arr->scriptId));
    EXPECT_NE(std::string::npos, out.finish().find("[LUA ERROR] remove CCObject with NULL type, refid: "));
    EXPECT_EQ("true", lua->eval("luab.isnull(a)"));
}

// A dying object's detach and a handler's removal run where no protected call may be under way
// (a destructor after the game's last call), and there an allocation that fails ends the
// process: they clear only the entries they find, as storing nil under an absent key inserts it.
TEST_F(LuabFixTest, RemovalsAllocateNothing)
{
    lua_State* L = lua->L;
    lua->forwardRemovals();
    ASSERT_EQ("", lua->run("kept = {}"));
    std::vector<CCArray*> objects;
    std::vector<int> handlers;
    for (int i = 0; i < 64; ++i)
    {
        CCArray* arr = new CCArray;
        arr->init();
        objects.push_back(arr);
        push(arr, "a");
        ASSERT_EQ("", lua->run("kept[#kept + 1] = a; f = function() end"));
        lua_getglobal(L, "f");
        handlers.push_back(luabfix_ref_function(L, -1, 0));
        lua_pop(L, 1);
    }
    struct Growth
    {
        lua_Alloc inner;
        void* data;
        int count;
        static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize)
        {
            Growth* self = static_cast<Growth*>(ud);
            if (nsize > osize)
                ++self->count;
            return self->inner(self->data, ptr, osize, nsize);
        }
    } growth{nullptr, nullptr, 0};
    growth.inner = lua_getallocf(L, &growth.data);
    lua_setallocf(L, Growth::allocate, &growth);
    for (CCArray* arr : objects)
        arr->release();
    for (int id : handlers)
    {
        luabfix_remove_function_by_refid(L, id);
        luabfix_remove_function_by_refid(L, id);
    }
    static int unrooted[64];
    for (int& value : unrooted)
        luab_remove_value_from_root(L, &value);
    lua_setallocf(L, growth.inner, growth.data);
    EXPECT_EQ(0, growth.count);
    EXPECT_EQ("true", lua->eval("(function() for _, a in ipairs(kept) do if not luab.isnull(a) then return false end "
                                "end return true end)()"));
}

TEST_F(LuabFixTest, HandlerIdsCountUpAndAreNeverReused)
{
    lua_State* L = lua->L;
    ASSERT_EQ("", lua->run("f = function() return 'f' end"));
    lua_getglobal(L, "f");
    int first = luabfix_ref_function(L, -1, 0);
    lua_pushnumber(L, 1);
    EXPECT_EQ(0, luabfix_ref_function(L, -1, 0));
    int second = luabfix_ref_function(L, -2, 0);
    lua_settop(L, 0);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first + 1, second);
    luabfix_get_function_by_refid(L, second);
    EXPECT_TRUE(lua_isfunction(L, -1));
    luabfix_remove_function_by_refid(L, second);
    luabfix_get_function_by_refid(L, second);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);

    luab_CheckError err{0, 0, ""};
    EXPECT_EQ(0, luabfix_isfunction(L, 1, "LUA_FUNCTION", 1, &err));  // absent fails even when optional
    EXPECT_STREQ("[not function]", err.expected);
}

}  // namespace
