// The binding runtime driven from Lua, over a small hierarchy registered by hand:
// Base <- Mid <- Leaf, and an unrelated root Other. Base has a collector, the others none.

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "support/LuaTestState.h"

namespace {

struct Thing
{
    int id;
};

std::set<Thing*> g_live;
int g_collected = 0;
int g_staticValue = 0;

void collect_thing(lua_State*, void* object)
{
    Thing* t = static_cast<Thing*>(object);
    ++g_collected;
    g_live.erase(t);
    delete t;
}

int thing_getid(lua_State* L)
{
    Thing* t = static_cast<Thing*>(luab_tousertype(L, 1, nullptr));
    lua_pushnumber(L, t ? t->id : -1);
    return 1;
}

int get_id(lua_State* L)
{
    lua_pushnumber(L, static_cast<Thing*>(luab_tousertype(L, 1, nullptr))->id);
    return 1;
}

int set_id(lua_State* L)
{
    static_cast<Thing*>(luab_tousertype(L, 1, nullptr))->id = static_cast<int>(lua_tonumber(L, 2));
    return 0;
}

int get_static(lua_State* L)
{
    lua_pushnumber(L, g_staticValue);
    return 1;
}

int set_static(lua_State* L)
{
    g_staticValue = static_cast<int>(lua_tonumber(L, 2));
    return 0;
}

int base_hello(lua_State* L)
{
    lua_pushstring(L, "hello");
    return 1;
}

int base_call(lua_State* L)
{
    lua_pushfstring(L, "called with %s and %d args", luab_typename(L, 1), lua_gettop(L) - 1);
    return 1;
}

int new_thing(lua_State* L)
{
    Thing* t = new Thing{static_cast<int>(lua_tonumber(L, 1))};
    g_live.insert(t);
    lua_pushlightuserdata(L, t);
    return 1;
}

/** box(p, type): the box of the light userdata's pointer as the type, pushed as a binding pushes
 *  a result. */
int push_box(lua_State* L)
{
    luab_pushusertype(L, lua_touserdata(L, 1), luaL_checkstring(L, 2));
    return 1;
}

/** made(box): the box, recorded as a binding's `new` records what it makes for the script. */
int made(lua_State* L)
{
    luab_madeforscript(L, 1);
    lua_settop(L, 1);
    return 1;
}

int check(lua_State* L)
{
    // check(kind, index-from-top, ...) runs one check on the value below and returns pass, expected.
    std::string kind = lua_tostring(L, 1);
    int opt = lua_toboolean(L, 2);
    lua_remove(L, 1);
    lua_remove(L, 1);
    luab_CheckError err{0, 0, "-"};
    int r = 0;
    if (kind == "number")
        r = luab_isnumber(L, 1, opt, &err);
    else if (kind == "boolean")
        r = luab_isboolean(L, 1, opt, &err);
    else if (kind == "string")
        r = luab_isstring(L, 1, opt, &err);
    else if (kind == "table")
        r = luab_istable(L, 1, opt, &err);
    else if (kind == "userdata")
        r = luab_isuserdata(L, 1, opt, &err);
    else if (kind == "Mid")
        r = luab_isusertype(L, 1, "Mid", opt, &err);
    else if (kind == "Mid-1")
        r = luab_isusertype(L, -1, "Mid", opt, &err);
    else if (kind == "class Mid")
        r = luab_isusertable(L, 1, "Mid", opt, &err);
    lua_settop(L, 0);
    lua_pushboolean(L, r);
    lua_pushstring(L, r ? "" : err.expected);
    return 2;
}

int raise(lua_State* L)
{
    // raise(message, index, expected, isArray, ...values)
    luab_CheckError err{static_cast<int>(lua_tonumber(L, 2)), lua_toboolean(L, 4), lua_tostring(L, 3)};
    std::string msg = lua_tostring(L, 1);
    luab_error(L, msg.c_str(), &err);
    lua_pushstring(L, "not raised");
    return 1;
}

class LuabRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_collected = 0;
        g_staticValue = 0;
        lua_State* L = lua.L;
        for (const char* t : {"Base", "Mid", "Leaf", "Other"})
            luab_usertype(L, t);
        luab_module(L, nullptr, 0);
        luab_beginmodule(L, nullptr);
        luab_cclass(L, "Base", "Base", "", collect_thing);
        luab_beginmodule(L, "Base");
        luab_function(L, "getId", thing_getid);
        luab_function(L, "hello", base_hello);
        luab_function(L, ".call", base_call);
        luab_variable(L, "id", get_id, set_id);
        luab_variable(L, "shared", get_static, set_static);
        luab_constant(L, "KIND", 7);
        luab_endmodule(L);
        luab_cclass(L, "Mid", "Mid", "Base", nullptr);
        luab_cclass(L, "Leaf", "Leaf", "Mid", nullptr);
        luab_cclass(L, "Other", "Other", "", nullptr);
        luab_function(L, "newthing", new_thing);
        luab_function(L, "box", push_box);
        luab_function(L, "made", made);
        luab_function(L, "check", check);
        luab_function(L, "raise", raise);
        luab_endmodule(L);
        ASSERT_EQ(0, lua_gettop(L));
    }

    void TearDown() override
    {
        state.reset();
        for (Thing* t : g_live)
            delete t;
        g_live.clear();
    }

    std::unique_ptr<lantern::test::LuaTestState> state{new lantern::test::LuaTestState};
    lantern::test::LuaTestState& lua{*state};
};

// Errors raised like luaL_error carry the position of the calling chunk line.
const std::string kAt = "[string \"test\"]:1: ";

TEST_F(LuabRuntimeTest, OpeningAndRegisteringTwiceKeepTheFirstEntries)
{
    EXPECT_EQ("", lua.run("R = REGISTRY['luab_super']; M = REGISTRY['Base']"));
    luab_open(lua.L);
    luab_usertype(lua.L, "Base");
    EXPECT_EQ("true,true", lua.eval("R == REGISTRY['luab_super'], M == REGISTRY['Base']"));
    EXPECT_EQ(0, lua_gettop(lua.L));
}

TEST_F(LuabRuntimeTest, TypesFollowTheHierarchy)
{
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"luab.type(leaf)", "Leaf"},
        {"luab.iskindof(leaf, 'Base'), luab.iskindof(leaf, 'Mid'), luab.iskindof(leaf, 'const Base')", "true,true,true"},
        {"luab.iskindof(leaf, 'Other'), luab.iskindof(Leaf, 'Leaf')", "false,false"},
        {"luab.type(getmetatable(leaf)), luab.type(Leaf), luab.type(p)", "class Leaf,table,userdata"},
        {"luab.type(1, 'x'), luab.type()", "string,[no object]"},
        // One userdata per pointer in a hierarchy; a base push keeps the refined type.
        {"box(p, 'Base') == leaf, luab.type(box(p, 'Base'))", "true,Leaf"},
        // A push as an unrelated root makes a userdata of that type; the hierarchy's stays.
        {"luab.type(box(p, 'Other')), box(p, 'Other') ~= leaf, luab.type(leaf)", "Other,true,Leaf"},
        {"box(p, 'Unknown'), box(nil, 'Base')", "nil,nil"},
        {"luab.isnull(leaf), luab.isnull(p), luab.isnull(1)", "false,false,true"},
        // A cast answers the box as its own class or a base; a class without a run-time class
        // to tell goes no lower than its box, and a const view stays const.
        {"luab.cast(leaf, 'Base') == leaf, luab.cast(leaf, 'const Mid') == leaf, luab.type(luab.cast(leaf, 'Mid'))",
         "true,true,Leaf"},
        {"luab.cast({['.c_instance'] = leaf}, 'Mid') == leaf, luab.cast(view, 'const Base') == view", "true,true"},
        {"luab.cast(base, 'Mid'), luab.cast(view, 'Leaf'), luab.cast(leaf, 'Other'), luab.cast(leaf, 'Unknown')",
         "nil,nil,nil,nil"},
        // Nothing but a box is an object: not a pointer, a number or another value.
        {"luab.cast(p, 'Leaf'), luab.cast(5, 'Leaf'), luab.cast(nil, 'Base'), luab.cast('Leaf', 'Leaf')",
         "nil,nil,nil,nil"},
    };
    ASSERT_EQ("", lua.run("p = newthing(5); leaf = box(p, 'Leaf'); base = box(newthing(6), 'Base'); "
                          "view = box(newthing(7), 'const Leaf')"));
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, lua.eval(c.expr)) << c.expr;

    // Pushing under the base first and then as a derived type re-types the same userdata.
    ASSERT_EQ("", lua.run("q = newthing(6); b = box(q, 'Base'); l = box(q, 'Mid')"));
    EXPECT_EQ("true,Mid", lua.eval("b == l, luab.type(b)"));
}

TEST_F(LuabRuntimeTest, MembersResolveAlongTheChain)
{
    ASSERT_EQ("", lua.run("p = newthing(5); leaf = box(p, 'Leaf'); base = box(newthing(9), 'Base')"));
    EXPECT_EQ("5,hello,7,7", lua.eval("leaf:getId(), Leaf.hello(), Leaf.KIND, leaf.KIND"));
    EXPECT_EQ("nil,nil", lua.eval("leaf.missing, Leaf.missing"));
    // Fields through .get/.set, on objects and as a static field of the class table.
    EXPECT_EQ("", lua.run("leaf.id = 12; Base.shared = 3"));
    EXPECT_EQ("12,12,3", lua.eval("leaf.id, leaf:getId(), Leaf.shared"));
    // The class table's call runs .call with the class metatable first.
    EXPECT_EQ("called with class Base and 2 args", lua.eval("Base(1, 2)"));
    EXPECT_EQ("Attempt to call a non-callable object.", lua.run("leaf()"));
    EXPECT_EQ("Attempt to call a non-callable object.", lua.run("Other()"));
    EXPECT_EQ("Attempt to perform operation on an invalid operand", lua.run("local x = leaf + leaf"));
    EXPECT_EQ("Attempt to perform operation on an invalid operand", lua.run("local x = 1 + leaf"));
    EXPECT_EQ("Attempt to perform operation on an invalid operand", lua.run("local x = leaf <= leaf"));
    EXPECT_EQ("false,true", lua.eval("leaf == base, leaf == leaf"));
}

TEST_F(LuabRuntimeTest, PeersHoldScriptFields)
{
    ASSERT_EQ("", lua.run("leaf = box(newthing(5), 'Leaf'); other = box(newthing(6), 'Leaf')"));
    EXPECT_EQ("nil", lua.eval("luab.getpeer(leaf)"));
    EXPECT_EQ("", lua.run("leaf.score = 3; leaf[1] = 'one'"));
    EXPECT_EQ("3,one,nil,3", lua.eval("leaf.score, leaf[1], leaf.never, luab.getpeer(leaf).score"));
    // A function stored under a bound name serves that object only.
    EXPECT_EQ("", lua.run("leaf.getId = function() return 'mine' end"));
    EXPECT_EQ("mine,6", lua.eval("leaf:getId(), other:getId()"));
    // A peer with its own metatable gives Lua-side inheritance.
    EXPECT_EQ("", lua.run("luab.setpeer(other, setmetatable({}, {__index = {extra = 'x'}}))"));
    EXPECT_EQ("x", lua.eval("other.extra"));
    EXPECT_EQ("", lua.run("luab.setpeer(leaf, nil)"));
    EXPECT_EQ("nil,5", lua.eval("leaf.score, leaf:getId()"));
    EXPECT_EQ(kAt + "Invalid argument #1 to setpeer: userdata expected.", lua.run("luab.setpeer({}, {})"));
}

// A peer comes first in a loop hot enough to be compiled too, whichever way the object got it
// (a stored field, setpeer, debug.setfenv), after the class's lookup has answered the name.
TEST_F(LuabRuntimeTest, PeersComeFirstInHotLoops)
{
    ASSERT_EQ("", lua.run("things = {} for i = 1, 4 do things[i] = box(newthing(i), 'Leaf') end"));
    ASSERT_EQ("", lua.run(R"lua(
        local seen = {}
        for round = 1, 300 do
            if round == 100 then
                things[3].getId = function() return 'mine' end
                luab.setpeer(things[4], {getId = function() return 'peer' end})
            end
            if round == 200 then
                debug.setfenv(things[4], {getId = function() return 'env' end})
            end
            for i = 1, 4 do
                seen[#seen + 1] = things[i]:getId()
            end
        end
        luab.setpeer(things[3], nil)
        luab.setpeer(things[4], nil)
        local n = #seen
        result = table.concat({seen[n - 3], seen[n - 2], seen[n - 1], seen[n], seen[4 * 150], things[1]:getId(),
                               things[2]:getId(), things[3]:getId(), things[4]:getId()}, ",")
        )lua"));
    EXPECT_EQ("1,2,mine,env,peer,1,2,3,4", lua.eval("result"));
}

TEST_F(LuabRuntimeTest, ReplacedClassMembersAreBackedUpWhereTheyWereDefined)
{
    ASSERT_EQ("", lua.run("leaf = box(newthing(5), 'Leaf'); base = box(newthing(9), 'Base')"));
    EXPECT_EQ("", lua.run("native = Base.getId; Leaf.getId = function() return 'lua' end"));
    EXPECT_EQ("lua,9", lua.eval("leaf:getId(), base:getId()"));
    EXPECT_EQ("true,true,true", lua.eval("luab.getcfunction(Leaf, 'getId') == native, "
                                         "luab.getcfunction(leaf, 'getId') == native, "
                                         "rawget(REGISTRY['Base']['.backup'], 'getId') == native"));
    EXPECT_EQ("", lua.eval("luab.getcfunction(Leaf, 'hello')"));
    // A second replacement saves the first in the derived class's own backup.
    EXPECT_EQ("", lua.run("first = Leaf.getId; Leaf.getId = function() return 'again' end"));
    EXPECT_EQ("true", lua.eval("luab.getcfunction(Leaf, 'getId') == first"));
    EXPECT_EQ(kAt + "Invalid argument #2 to getcfunction: string expected.", lua.run("luab.getcfunction(Leaf, {})"));
    EXPECT_EQ(kAt + "Invalid argument #1 to getcfunction: class or object expected.", lua.run("luab.getcfunction(1, 'x')"));
}

// Lookups and type tests are remembered; every later class write must be seen at once.
TEST_F(LuabRuntimeTest, LookupsAlreadyMadeSeeLaterClassWrites)
{
    ASSERT_EQ("", lua.run("leaf = box(newthing(5), 'Leaf'); base = box(newthing(9), 'Base')"));
    const char* reads = "leaf:getId(), leaf.shared, leaf.later, base.later, leaf.KIND";
    EXPECT_EQ("5,0,nil,nil,7", lua.eval(reads));
    EXPECT_EQ("5,0,nil,nil,7", lua.eval(reads));

    // A method added to the base after objects exist; an inherited one replaced lower down; a
    // member added below the level of a getter; a constant replaced where it was defined.
    EXPECT_EQ("", lua.run("function Base:later() return 'later' end\n"
                          "function Mid:getId() return 'mid' end\n"
                          "Leaf.shared = 'raw'\n"
                          "Base.KIND = 8"));
    EXPECT_EQ("mid,raw,later,later,8", lua.eval("leaf:getId(), leaf.shared, leaf:later(), base:later(), leaf.KIND"));
    EXPECT_EQ("9,0,later", lua.eval("base:getId(), base.shared, Leaf.later()"));

    // Registration after reads, as the hand-written additions do it.
    lua_getfield(lua.L, LUA_REGISTRYINDEX, "Base");
    luab_function(lua.L, "hello", thing_getid);
    lua_pop(lua.L, 1);
    EXPECT_EQ("5,9", lua.eval("leaf:hello(), base:hello()"));

    // A peer still comes first once the class lookup is remembered.
    EXPECT_EQ("", lua.run("leaf.later = 'own'"));
    EXPECT_EQ("own,later", lua.eval("leaf.later, base:later()"));
}

TEST_F(LuabRuntimeTest, RememberedResultsStayWithTheirOwnMetatable)
{
    ASSERT_EQ("", lua.run("q = newthing(6); b = box(q, 'Base')"));
    EXPECT_EQ("false,Mid", lua.eval("check('Mid', false, b)"));
    ASSERT_EQ("", lua.run("m = box(q, 'Mid')"));
    EXPECT_EQ("true,true", lua.eval("check('Mid', false, b), b == m"));
    EXPECT_EQ("true,true,", lua.eval("check('Mid', false, box(newthing(1), 'Leaf')), check('Mid', false, m)"));
    EXPECT_EQ("false,true", lua.eval("luab.iskindof(m, 'Le' .. 'af'), luab.iskindof(m, 'Ba' .. 'se')"));

    // An object whose own metatable borrows a class's lookup event does not read that class's
    // remembered members: the lookup walks its own metatable.
    ASSERT_EQ("", lua.run("leaf = box(newthing(5), 'Leaf'); assert(leaf:getId() == 5)\n"
                          "u = newproxy(true); getmetatable(u).__index = getmetatable(leaf).__index"));
    EXPECT_EQ("nil,nil,5", lua.eval("u.getId, u.KIND, leaf:getId()"));
}

/** The pointer of a light userdata or of a box at the index. */
void* pointerat(lua_State* L, int idx)
{
    return lua_islightuserdata(L, idx) ? lua_touserdata(L, idx) : luab_tousertype(L, idx, nullptr);
}

int push_rooted(lua_State* L)
{
    luab_pushusertype_and_addtoroot(L, pointerat(L, 1), lua_tostring(L, 2));
    return 1;
}

int root_holds(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, LUAB_VALUE_ROOT);
    lua_pushlightuserdata(L, pointerat(L, 1));
    lua_rawget(L, -2);
    lua_pushboolean(L, lua_rawequal(L, -1, 1));
    return 1;
}

int root_edit(lua_State* L)
{
    // root_edit(box, how): "remove" its pointer's entry, "add" the box itself, "detach" it.
    std::string how = lua_tostring(L, 2);
    if (how == "remove")
        luab_remove_value_from_root(L, pointerat(L, 1));
    else if (how == "add")
    {
        lua_pushvalue(L, 1);
        luab_add_value_to_root(L, pointerat(L, 1));
    }
    else if (how == "detach")
        luab_detach(L, 1);
    return 0;
}

// A rooted object pushed again and again is served from a remembered box; every change of its
// root entry or of its box's type must be seen by the next push.
TEST_F(LuabRuntimeTest, RepeatedRootedPushesFollowTheRootAndTheBox)
{
    lua_register(lua.L, "rooted", push_rooted);
    lua_register(lua.L, "holds", root_holds);
    lua_register(lua.L, "edit", root_edit);
    struct Step
    {
        const char* run;
        const char* eval;
        const char* expected;
    };
    const Step steps[] = {
        {"p = newthing(4); a = rooted(p, 'Mid'); for _ = 1, 3 do assert(rooted(p, 'Mid') == a) end",
         "rooted(p, 'Mid') == a, holds(a), luab.type(a)", "true,true,Mid"},
        // Refined to a derived type: a push as the base type keeps the refined box.
        {"assert(box(p, 'Leaf') == a)", "rooted(p, 'Mid') == a, luab.type(a), rooted(p, 'Leaf') == a",
         "true,Leaf,true"},
        // Out of the root: the next push roots the box again.
        {"for _ = 1, 3 do assert(rooted(p, 'Leaf') == a) end; edit(a, 'remove')", "holds(a), rooted(p, 'Leaf') == a, holds(a)",
         "false,true,true"},
        // The root given a box of an unrelated type: a push as the own type roots the own box again.
        {"for _ = 1, 3 do assert(rooted(p, 'Leaf') == a) end; o = box(p, 'Other'); edit(o, 'add')", "holds(a), rooted(p, 'Leaf') == a, holds(a)",
         "false,true,true"},
        // Detached (the object died): a later object at the same address gets a new box.
        {"for _ = 1, 3 do assert(rooted(p, 'Leaf') == a) end; edit(a, 'detach')",
         "luab.isnull(a), rooted(p, 'Leaf') == a, luab.type(rooted(p, 'Leaf')), holds(rooted(p, 'Leaf'))",
         "true,false,Leaf,true"},
    };
    for (const Step& step : steps)
    {
        ASSERT_EQ("", lua.run(step.run)) << step.run;
        EXPECT_EQ(step.expected, lua.eval(step.eval)) << step.run;
    }
}

// New objects of a type go to the box table the type has at the time of the push.
TEST_F(LuabRuntimeTest, NewObjectsGoToTheTypesCurrentBoxTable)
{
    ASSERT_EQ("", lua.run("a = box(newthing(1), 'Leaf'); mine = {}; luab.setubox('Leaf', mine); "
                          "p = newthing(2); b = box(p, 'Leaf')"));
    EXPECT_EQ("true,true,false", lua.eval("luab.getubox('Leaf') == mine, rawget(mine, p) == b, "
                                          "rawget(luab.getubox('Base'), p) == b"));
    // Whatever else the script's table holds under the pointer, a push makes the pointer's box.
    for (const char* other : {"io.stdout", "box(newthing(3), 'Leaf')", "'text'", "{}"})
    {
        ASSERT_EQ("", lua.run(std::string("o = ") + other + "; rawset(mine, p, o); c = box(p, 'Leaf')"));
        EXPECT_EQ("Leaf,true,true,false,string", lua.eval("luab.type(c), c ~= o, rawget(mine, p) == c, luab.isnull(c), "
                                                         "getmetatable('').__index == string and 'string'"))
            << other;
    }
}

TEST_F(LuabRuntimeTest, CollectorsRunOnceForRegisteredPointersOnly)
{
    // Never registered: collecting the userdata leaves the native object alone.
    ASSERT_EQ("", lua.run("box(newthing(1), 'Base'); collectgarbage()"));
    EXPECT_EQ(0, g_collected);
    ASSERT_EQ("", lua.run("u = made(box(newthing(2), 'Base'))"));
    EXPECT_EQ("true,false", lua.eval("luab.takeownership(u), luab.takeownership(u)"));
    ASSERT_EQ("", lua.run("u = nil; collectgarbage(); collectgarbage()"));
    EXPECT_EQ(1, g_collected);
    ASSERT_EQ("", lua.run("collectgarbage()"));
    EXPECT_EQ(1, g_collected);
}

// A collected box is seen again as a weak key (until the next collection) or stored by another
// value's finalizer: its object is freed once, and the box reads as released, not as the freed
// object. The class's collector is nothing a script can reach.
TEST_F(LuabRuntimeTest, ACollectedBoxReadsAsReleasedWhereverItIsSeenAgain)
{
    ASSERT_EQ("", lua.run("weak, saved = setmetatable({}, {__mode = 'k'}), {}\n"
                          "local function owned(id) local u = made(box(newthing(id), 'Base')) "
                          "assert(luab.takeownership(u)) return u end\n"
                          "local a, b, c, d = owned(1), owned(2), owned(3), owned(4)\n"
                          "weak[a], weak[b] = true, true\n"
                          "local p = newproxy(true)\n"
                          "getmetatable(p).__gc = function() saved[1], saved[2] = c, d end"));
    ASSERT_EQ("", lua.run("collectgarbage()"));
    EXPECT_EQ(4, g_collected);
    EXPECT_TRUE(g_live.empty());
    EXPECT_EQ("2,true,-1,2,true,-1,nil",
              lua.eval("(function() local n, null, id = 0, true, 0 for u in pairs(weak) do n = n + 1 "
                       "null = null and luab.isnull(u) id = u:getId() end "
                       "return n, null, id, #saved, luab.isnull(saved[1]) and luab.isnull(saved[2]), saved[2]:getId(), "
                       "rawget(getmetatable(saved[1]), '.collector') end)()"));
    ASSERT_EQ("", lua.run("assert(not luab.takeownership(saved[1])); saved = nil; collectgarbage(); collectgarbage()"));
    EXPECT_EQ(4, g_collected);
}

// luab.takeownership takes what a binding made for the script: never a box of a pointer the
// script was handed, nor a view that keeps its owner alive.
TEST_F(LuabRuntimeTest, TakingOwnershipNeedsAValueMadeForTheScript)
{
    ASSERT_EQ("", lua.run("handed = box(newthing(1), 'Base'); view = made(box(newthing(2), 'Base')); "
                          "owner = made(box(newthing(3), 'Base'))"));
    lua_getglobal(lua.L, "view");
    lua_getglobal(lua.L, "owner");
    luab_keepowner(lua.L, -2, -1);
    EXPECT_EQ(1, luab_ispart(lua.L, -2));
    EXPECT_EQ(0, luab_ispart(lua.L, -1));
    lua_pop(lua.L, 2);
    EXPECT_EQ("false,false,true", lua.eval("luab.takeownership(handed), luab.takeownership(view), "
                                           "luab.takeownership(owner)"));
    ASSERT_EQ("", lua.run("handed, view, owner = nil; for _ = 1, 4 do collectgarbage() end"));
    EXPECT_EQ(1, g_collected);
}

TEST_F(LuabRuntimeTest, ARetypedObjectIsCollectedByTheCollectorItWasRegisteredUnder)
{
    // Registered under Base (with collector), then refined to Leaf (declared without one).
    ASSERT_EQ("", lua.run("local p = newthing(3); luab.takeownership(made(box(p, 'Base'))); "
                          "box(p, 'Leaf'); collectgarbage()"));
    EXPECT_EQ(1, g_collected);
}

TEST_F(LuabRuntimeTest, AClassIsFinalizedFromItsFirstRegisteredPointerOn)
{
    // Boxes of no registered pointer are not finalized: a class takes its `__gc` with the first
    // pointer registered under it, its derived classes with it (a box may be refined to one).
    ASSERT_EQ("", lua.run("function gc(t) return rawget(getmetatable(box(newthing(0), t)), '__gc') ~= nil end "
                          "box(newthing(1), 'Mid'); collectgarbage()"));
    EXPECT_EQ("false,false,false,false", lua.eval("gc('Base'), gc('Mid'), gc('Leaf'), gc('Other')"));
    ASSERT_EQ("", lua.run("luab.takeownership(made(box(newthing(2), 'Mid')))"));
    EXPECT_EQ("false,true,true,false", lua.eval("gc('Base'), gc('Mid'), gc('Leaf'), gc('Other')"));
    // A class registered afterwards under a finalized one.
    lua_State* L = lua.L;
    luab_usertype(L, "Late");
    luab_module(L, nullptr, 0);
    luab_beginmodule(L, nullptr);
    luab_cclass(L, "Late", "Late", "Leaf", nullptr);
    luab_endmodule(L);
    EXPECT_EQ("true", lua.eval("gc('Late')"));
}

TEST_F(LuabRuntimeTest, ReleasingOwnershipNeedsTheOwnMetatable)
{
    ASSERT_EQ("",
              lua.run("p = newthing(4); u = made(box(p, 'Base')); luab.takeownership(u); box(p, 'Leaf')"));
    EXPECT_EQ("false", lua.eval("luab.releaseownership(u)"));
    ASSERT_EQ("", lua.run("q = newthing(5); v = made(box(q, 'Base')); luab.takeownership(v)"));
    EXPECT_EQ("true,false", lua.eval("luab.releaseownership(v), luab.releaseownership(v)"));
    ASSERT_EQ("", lua.run("v = nil; collectgarbage()"));
    EXPECT_EQ(0, g_collected);
}

TEST_F(LuabRuntimeTest, ModuleVariablesGoThroughTheirAccessors)
{
    lua_State* L = lua.L;
    luab_module(L, nullptr, 0);
    luab_beginmodule(L, nullptr);
    luab_module(L, "mod", 1);
    luab_beginmodule(L, "mod");
    luab_variable(L, "value", get_static, set_static);
    luab_variable(L, "fixed", get_static, nullptr);
    luab_endmodule(L);
    luab_module(L, "mod", 1);  // declaring again keeps the one module metatable
    luab_endmodule(L);
    ASSERT_EQ(0, lua_gettop(L));
    ASSERT_EQ("", lua.run("mod.value = 42; mod.other = 'x'"));
    EXPECT_EQ("42,42,x,nil", lua.eval("mod.value, mod.fixed, rawget(mod, 'other'), mod.missing"));
    EXPECT_EQ("", lua.run("mod.fixed = 1"));
    EXPECT_EQ("42,1", lua.eval("mod.value, rawget(mod, 'fixed')"));
    EXPECT_EQ("true", lua.eval("getmetatable(getmetatable(mod)) == nil"));
}

TEST_F(LuabRuntimeTest, ChecksAcceptTheirValues)
{
    struct Case
    {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"check('number', false, 3)", "true,"},
        {"check('number', false, '7')", "true,"},
        {"check('number', false, nil)", "false,number"},
        {"check('number', false)", "false,number"},
        {"check('number', true)", "true,"},
        {"check('boolean', false, nil)", "true,"},
        {"check('boolean', false, 0)", "false,boolean"},
        {"check('string', false, nil)", "true,"},
        {"check('string', false, 5)", "true,"},
        {"check('string', false, {})", "false,string"},
        {"check('table', false, nil)", "false,table"},
        {"check('userdata', false, nil)", "true,"},
        {"check('userdata', false, newthing(0))", "true,"},
        {"check('Mid', false, nil)", "true,"},
        {"check('Mid', false, leaf)", "true,"},
        {"check('Mid', false, base)", "false,Mid"},
        {"check('Mid', false, inst)", "true,"},
        {"check('Mid-1', false, inst)", "true,"},
        {"check('Mid', false, {})", "false,Mid"},
        {"check('Mid', false, 1)", "false,Mid"},
        {"check('class Mid', false, Mid)", "true,"},
        {"check('class Mid', false, REGISTRY['Mid'])", "true,"},
        {"check('class Mid', false, Leaf)", "false,Mid"},
        {"check('class Mid', false, leaf)", "false,Mid"},
    };
    ASSERT_EQ("", lua.run("leaf = box(newthing(1), 'Leaf'); base = box(newthing(2), 'Base'); "
                          "inst = {}; luab.inherit(inst, leaf)"));
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, lua.eval(c.call)) << c.call;
    EXPECT_EQ("true", lua.eval("rawget(inst, '.c_instance') == leaf"));
    // A script cannot register a type's metatable under another name.
    EXPECT_EQ("true,", lua.eval("check('class Mid', false, Mid)"));
    EXPECT_EQ(kAt + "Invalid argument #1 to setregval(): the registry entry under this table is the runtime's own.",
              lua.run("luab.setregval(REGISTRY['Mid'], 'Renamed')"));
    EXPECT_EQ("true,", lua.eval("check('class Mid', false, Mid)"));
}

TEST_F(LuabRuntimeTest, ErrorTextsAreExpandedFromTheRecord)
{
    struct Case
    {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"raise('#ferror in function \\'f\\'.', 5, 'number', false, 'x')",
         "error in function 'f'.\n     argument #5 is 'string'; 'number' expected.\n"},
        {"raise('#ferror in function \\'f\\'.', 7, '[no object]', false)",
         "error in function 'f'.\n     argument #7 is '[no object]'; '[no object]' expected.\n"},
        {"raise('#ferror in function \\'f\\'.', 5, 'Base', true, leaf)",
         "error in function 'f'.\n     argument #5 is array of 'Leaf'; array of 'Base' expected.\n"},
        {"raise('#vinvalid type in variable assignment.', 5, 'number', false, Leaf)",
         "invalid type in variable assignment.\n     value is 'class Leaf'; 'number' expected.\n"},
        {"raise('#vbad.', 5, 'number', true, REGISTRY['Leaf'])",
         "bad.\n     value is array of 'class Leaf'; array of 'number' expected.\n"},
        {"raise('plain text', 1, '', false)", "plain text"},
    };
    ASSERT_EQ("", lua.run("leaf = box(newthing(1), 'Leaf')"));
    for (const Case& c : cases)
        EXPECT_EQ(kAt + c.expected, lua.run(std::string("local r = ") + c.call)) << c.call;
    EXPECT_EQ("not raised", lua.eval("raise('#xquiet', 1, '', false)"));
}

TEST_F(LuabRuntimeTest, ScriptTableRefusesBadArguments)
{
    struct Case
    {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"luab.getregval()", "Wrong number of arguments to getregval(): 1 expected."},
        {"luab.setregval(1)", "Wrong number of arguments to setregval(): 2 expected."},
        {"luab.setubox('Base')", "Wrong number of arguments to setubox(): 2 expected."},
        {"luab.setubox('Base', 1)", "Invalid argument #2 to setubox(): table expected."},
        {"luab.iskindof(1)", "Miss arguments to iskindof."},
        // The entries of the runtime and of the Lua host are not the script's to replace.
        {"luab.setregval('luab_gc', 42)", "Invalid argument #1 to setregval(): the registry entry 'luab_gc' is the runtime's own."},
        {"luab.setregval('Base', {})", "Invalid argument #1 to setregval(): the registry entry 'Base' is the runtime's own."},
        {"luab.setregval('_LOADED', 1)", "Invalid argument #1 to setregval(): the registry entry '_LOADED' is the runtime's own."},
        {"luab.setregval(1, nil)", "Invalid argument #1 to setregval(): the registry entry '1' is the runtime's own."},
        {"luab.iskindof(1, 'Base')", "Invalid argument #1 to iskindof: class or object expected."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kAt + c.expected, lua.run(c.code)) << c.code;
    EXPECT_NE(std::string::npos, lua.run("luab.iskindof(Base, {})").find("bad argument #2"));
    EXPECT_EQ("true,true,nil", lua.eval("luab.getubox('Base') == luab.getubox('Leaf'), "
                                        "luab.getubox('Base') ~= luab.getubox('Other'), luab.getubox('Nope')"));
    // Every other key keeps its meaning, also written again or cleared and written anew.
    EXPECT_EQ("", lua.run("luab.setregval('k', 5); luab.setregval('k', 6); luab.setregval('gone', 1); "
                          "luab.setregval('gone', nil); luab.setregval('gone', 2); luab.setregval(1.5, 'half')"));
    EXPECT_EQ("6,2,half,nil", lua.eval("luab.getregval('k'), luab.getregval('gone'), luab.getregval(1.5), "
                                       "luab.getregval('unset')"));
    // No entry of the registry reads, the runtime's or the host's: each is refused, and the
    // scripts' entries are a table of their own; keys no table can hold read nil.
    EXPECT_EQ("true,0,nil,nil", lua.eval("(function() local keys, read = 0, 0\n"
                                         "for k in pairs(REGISTRY) do\n"
                                         "  keys = keys + 1\n"
                                         "  if pcall(luab.getregval, k) then read = read + 1 end\n"
                                         "end\n"
                                         "return keys > 10, read, luab.getregval(nil), luab.getregval(0/0) end)()"));
    EXPECT_EQ("true,true,6,nil", lua.eval("debug.getregistry() ~= REGISTRY, debug.getregistry() == debug.getregistry(), "
                                          "debug.getregistry().k, REGISTRY.k"));
    // A push after a refused replacement works.
    lua.run("luab.setregval('luab_gc', 42)");
    EXPECT_EQ("Leaf", lua.eval("luab.type(box(newthing(3), 'Leaf'))"));
}

}  // namespace

/** Lays a state's blocks out from the start of one arena, so states made one after another sit
 *  at the same addresses; freeing does nothing until the next reset. */
struct ArenaAllocator
{
    std::vector<char> arena = std::vector<char>(32 << 20);
    size_t used = 0;

    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize)
    {
        auto* self = static_cast<ArenaAllocator*>(ud);
        if (nsize == 0)
            return nullptr;
        if (ptr && nsize <= osize)
            return ptr;
        size_t at = (self->used + 15) & ~size_t(15);
        if (at + nsize > self->arena.size())
            return nullptr;
        self->used = at + nsize;
        if (ptr)
            memcpy(&self->arena[at], ptr, osize);
        return &self->arena[at];
    }
};

// The runtime reaches its tables and often-pushed texts through per-thread caches keyed by the
// registry. A state made where a closed one was (same registry address, other references) and
// two states used in turn must each see only their own tables and texts.
TEST(LuabStatesTest, EachStateSeesItsOwnTablesAndTexts)
{
    Thing thing{1};
    auto rootHolds = [&](lua_State* L) {
        lua_getfield(L, LUA_REGISTRYINDEX, LUAB_VALUE_ROOT);
        lua_pushlightuserdata(L, &thing);
        lua_rawget(L, -2);
        const bool held = lua_rawequal(L, -1, -3) != 0;
        lua_pop(L, 2);
        return held;
    };
    auto push = [&](lua_State* L) {
        luab_pushusertype_and_addtoroot(L, &thing, "Base");
        const bool ok = lua_isuserdata(L, -1) && rootHolds(L);
        luab_pushinterned(L, "Base");
        const std::string text = lua_tostring(L, -1);
        lua_pop(L, 2);
        return ok && text == "Base";
    };
    auto open = [](lua_State* L) {
        luab_open(L);
        luab_usertype(L, "Base");
        luab_module(L, nullptr, 0);
        luab_beginmodule(L, nullptr);
        luab_cclass(L, "Base", "Base", "", nullptr);
        luab_endmodule(L);
    };
    ArenaAllocator arena;
    const void* registry = nullptr;
    for (int round = 0; round < 4; ++round)
    {
        arena.used = 0;
        lua_State* L = lua_newstate(ArenaAllocator::allocate, &arena);
        ASSERT_NE(nullptr, L);
        if (round == 0)
            registry = lua_topointer(L, LUA_REGISTRYINDEX);
        EXPECT_EQ(registry, lua_topointer(L, LUA_REGISTRYINDEX));
        // Registry references taken before, so each state's references differ.
        for (int i = 0; i < 3 - round; ++i)
        {
            lua_newtable(L);
            luaL_ref(L, LUA_REGISTRYINDEX);
        }
        open(L);
        EXPECT_TRUE(push(L)) << "round " << round;
        lua_close(L);
    }
    lua_State* a = luaL_newstate();
    lua_State* b = luaL_newstate();
    open(a);
    open(b);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(push(a));
        EXPECT_TRUE(push(b));
    }
    lua_close(a);
    lua_close(b);
}
