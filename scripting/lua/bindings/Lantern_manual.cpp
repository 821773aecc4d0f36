/*
 * Adds hand-written functions to the Lua type tables: setters that accept either two numbers or
 * one record, and a platform query. A PairSetter constant describes a setter, and templates turn
 * it into a plain Lua C function. A call tries the number form first; if the arguments do not fit,
 * the same stack goes to the record form, which raises the error if that fails too. The types must
 * be registered before these functions are added, because a type without a table is skipped.
 */
#include "scripting/lua/bindings/Lantern_manual.h"

#include "actions/CCLens3D.h"
#include "actions/CCRipple3D.h"
#include "actions/CCTwirl.h"
#include "base_nodes/CCNode.h"
#include "platform/CCApplication.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

using lantern::CCApplication;
using lantern::CCLens3D;
using lantern::CCNode;
using lantern::CCObject;
using lantern::CCPoint;
using lantern::CCRipple3D;
using lantern::CCSize;
using lantern::CCTwirl;

namespace {

/** One setter with a number-pair form tried first and a record form after it. The callbacks get
 *  self as the object of selfType. */
struct PairSetter
{
    // Serves both as the type check for self and, in extendWithSetter, as the name of the type
    // table that gets the setter.
    const char* selfType;
    const char* recordCheck;   // the type the record form accepts
    const char* name;  // the function's, in its error texts
    // These are plain function pointers, so the lambdas assigned to them cannot capture anything.
    void (*fromNumbers)(CCObject* self, float a, float b);
    void (*fromRecord)(CCObject* self, void* record);
};

// This is the last form tried, so a mismatch here raises the error, and its text speaks of the
// record arguments even when the script meant to pass numbers.
int recordForm(lua_State* L, const PairSetter& s)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, s.selfType, 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isusertype(L, 2, s.recordCheck, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        // The callbacks dereference the record, so a null pointer behind a value of the right type
        // has to raise before the call.
        void* record = luab_tousertype(L, 2, nullptr);
        if (!record)
            luab_valueerror(L, 2, s.name);
        s.fromRecord(luab_liveself<CCObject>(L, s.name), record);
        return 0;
    }
    luab_functionerror(L, s.name, &err);
    return 0;
}

/** The number-pair form; hands the call to the record form when its checks fail. */
int numberForm(lua_State* L, const PairSetter& s, lua_CFunction recordOverload)
{
    luab_CheckError err;
    // With two numbers, setAnchorPoint(0.5, 0.5) is handled here; setAnchorPoint(point) fails at
    // argument 2 and goes on to the record form.
    if (luab_isusertype(L, 1, s.selfType, 0, &err) && luab_isnumber(L, 2, 0, &err) &&
        luab_isnumber(L, 3, 0, &err) && luab_isnoobj(L, 4, &err))
    {
        const float a = luab_num_float(luab_tonumber(L, 2, 0));
        const float b = luab_num_float(luab_tonumber(L, 3, 0));
        s.fromNumbers(luab_liveself<CCObject>(L, s.name), a, b);
        return 0;
    }
    return recordOverload(L);
}

// The cast has no check at run time. It relies on the test of argument 1 against selfType, so T
// and selfType must name the same class in a PairSetter.
template <class T>
T* as(CCObject* self)
{
    return static_cast<T*>(self);
}

const PairSetter kSetAnchorPoint = {
    "CCNode", "CCPoint", "setAnchorPoint",
    [](CCObject* node, float x, float y) { as<CCNode>(node)->setAnchorPoint(CCPoint(x, y)); },
    [](CCObject* node, void* p) { as<CCNode>(node)->setAnchorPoint(*static_cast<CCPoint*>(p)); }};

// The record is checked as a const CCSize, the type under which the scroll view's getContentSize
// pushes its result, so such a size can be passed straight back in.
const PairSetter kSetContentSize = {
    "CCNode", "const CCSize", "setContentSize",
    [](CCObject* node, float w, float h) { as<CCNode>(node)->setContentSize(CCSize(w, h)); },
    [](CCObject* node, void* s) { as<CCNode>(node)->setContentSize(*static_cast<CCSize*>(s)); }};

/** The position setter of an effect around a centre. */
template <class T>
PairSetter effectSetPosition(const char* type)
{
    // The type name and T must belong together, since the name is what is checked and T is what
    // the object is cast to.
    return {type, "CCPoint", "setPosition",
            [](CCObject* e, float x, float y) { as<T>(e)->setPosition(CCPoint(x, y)); },
            [](CCObject* e, void* p) { as<T>(e)->setPosition(*static_cast<CCPoint*>(p)); }};
}

const PairSetter kLens3DSetPosition = effectSetPosition<CCLens3D>("CCLens3D");
const PairSetter kRipple3DSetPosition = effectSetPosition<CCRipple3D>("CCRipple3D");
const PairSetter kTwirlSetPosition = effectSetPosition<CCTwirl>("CCTwirl");

/** The Lua function of a setter: its number form, falling back to its record form. */
template <const PairSetter& S>
int recordOverload(lua_State* L)
{
    return recordForm(L, S);
}

template <const PairSetter& S>
int pairSetter(lua_State* L)
{
    return numberForm(L, S, recordOverload<S>);
}

// The result depends on the target platform alone: true for iPhone or iPad, with no test of the
// word size. Self is checked, but the platform is read from the shared application.
int luab_Lantern_CCApplication_isIOS64bit00(lua_State* L)
{
    luab_selfonly<CCApplication, CCApplication>(L, "CCApplication", "isIOS64bit");
    const lantern::TargetPlatform platform = CCApplication::sharedApplication()->getTargetPlatform();
    luab_pushboolean(L, platform == lantern::kTargetIphone || platform == lantern::kTargetIpad);
    return 1;
}

void extendCCNode(lua_State* L)
{
    const luaL_Reg functions[] = {{"setAnchorPoint", pairSetter<kSetAnchorPoint>},
                                  {"setContentSize", pairSetter<kSetContentSize>},
                                  {nullptr, nullptr}};
    luab_Lantern_extendClass(L, "CCNode", functions);
}

/** Adds the setter under the name to the type table of its self type. */
template <const PairSetter& S>
void extendWithSetter(lua_State* L, const char* name)
{
    const luaL_Reg functions[] = {{name, pairSetter<S>}, {nullptr, nullptr}};
    luab_Lantern_extendClass(L, S.selfType, functions);
}

void extendApplication(lua_State* L)
{
    const luaL_Reg functions[] = {{"isIOS64bit", luab_Lantern_CCApplication_isIOS64bit00}, {nullptr, nullptr}};
    luab_Lantern_extendClass(L, "CCApplication", functions);
}

}  // namespace

void luab_Lantern_extendClass(lua_State* L, const char* type, const luaL_Reg* functions)
{
    // Type tables are kept in the registry under the type name. An unknown name gives nil, which
    // is skipped, and the pop below removes either one, so the stack ends as it began.
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (lua_istable(L, -1))
    {
        // Entries are added in list order to the table on top of the stack, up to the entry with a
        // null name.
        for (const luaL_Reg* f = functions; f->name; ++f)
            luab_function(L, f->name, f->func);
    }
    lua_pop(L, 1);
}

int register_all_lantern_manual(lua_State* L)
{
    extendCCNode(L);
    // The effects get setPosition in their own type tables, so the CCNode function of that name is
    // not replaced.
    extendWithSetter<kLens3DSetPosition>(L, "setPosition");
    extendWithSetter<kRipple3DSetPosition>(L, "setPosition");
    extendWithSetter<kTwirlSetPosition>(L, "setPosition");
    extendApplication(L);
    return 0;
}
