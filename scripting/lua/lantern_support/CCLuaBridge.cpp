/*
 * Gives Lua functions integer ids so that native code can refer to them, using two tables in the
 * Lua registry: one maps a function to its id, the other an id to its retain count. Retaining
 * creates the entries as needed, pushing finds a function by its id, and releasing removes both
 * entries once the count reaches zero. Retaining works on the state passed in, while pushing and
 * releasing use s_luaState and return 0 as long as it is null.
 */
#include "scripting/lua/lantern_support/CCLuaBridge.h"

#include "platform/CCCommon.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"

NS_CC_BEGIN

namespace {

const char* const kFunctionIds = "lua_bridge_function_id";
const char* const kRetainCounts = "lua_bridge_function_id_retain";

// Leaves the table stored under key on top of the stack, creating and storing an empty one when
// there is none.
void pushRegistryTable(lua_State* L, const char* key)
{
    lua_pushstring(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, key);
        // lua_rawset consumes this duplicate, so the new table itself remains as the result.
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

}  // namespace

lua_State* CCLuaBridge::s_luaState = nullptr;
// The last id handed out. It is incremented before use, so ids start at 1 and 0 can mean "no id".
int CCLuaBridge::s_newFunctionId = 0;

CCLuaStack* CCLuaBridge::getStack()
{
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    return engine ? engine->getLuaStack() : nullptr;
}

int CCLuaBridge::retainLuaFunction(lua_State* L, int functionIndex, int* retainCountReturn)
{
    pushRegistryTable(L, kFunctionIds);
    pushRegistryTable(L, kRetainCounts);
    // Two tables now lie above the function, so a caller's -1 is -3 here. The shift is right only
    // for negative indices.
    const int function = functionIndex - 2;

    lua_pushvalue(L, function);
    lua_rawget(L, -3);
    int functionId = 0;
    if (lua_isnumber(L, -1))
        functionId = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    // A function already in the table keeps its id, so retaining it twice yields one id with a
    // count of 2.
    if (functionId == 0)
    {
        functionId = ++s_newFunctionId;
        lua_pushvalue(L, function);
        lua_pushinteger(L, functionId);
        // From the top down the stack holds the id, the function, the count table and the id
        // table, hence -4.
        lua_rawset(L, -4);
    }

    lua_pushinteger(L, functionId);
    lua_rawget(L, -2);
    int retainCount = 1;
    if (lua_isnumber(L, -1))
        retainCount = static_cast<int>(lua_tointeger(L, -1)) + 1;
    lua_pop(L, 1);
    lua_pushinteger(L, functionId);
    lua_pushinteger(L, retainCount);
    lua_rawset(L, -3);

    lua_pop(L, 2);
    if (retainCountReturn)
        *retainCountReturn = retainCount;
    return functionId;
}

int CCLuaBridge::pushLuaFunctionById(int functionId)
{
    lua_State* L = s_luaState;
    if (!L)
        return 0;
    const int top = lua_gettop(L);
    lua_pushstring(L, kFunctionIds);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return 0;
    }
    // Ids are the values here, not the keys, so the lookup walks the table until one matches.
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        const int value = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
        // Drops the value but leaves the key, which lua_next needs to find the following entry.
        lua_pop(L, 1);
        if (value == functionId)
        {
            // Only the key (the function) stays.
            lua_remove(L, -2);
            return -1;
        }
    }
    lua_settop(L, top);
    return 0;
}

int CCLuaBridge::releaseLuaFunctionById(int functionId)
{
    lua_State* L = s_luaState;
    if (!L)
        return 0;
    lua_pushstring(L, kFunctionIds);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        CCLog("CCLuaBridge::releaseLuaFunctionById() - LUA_BRIDGE_REGISTRY_FUNCTION not exists");
        return 0;
    }
    lua_pushstring(L, kRetainCounts);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 2);
        CCLog("CCLuaBridge::releaseLuaFunctionById() - LUA_BRIDGE_REGISTRY_RETAIN not exists");
        return 0;
    }
    lua_pushinteger(L, functionId);
    lua_rawget(L, -2);
    if (lua_type(L, -1) != LUA_TNUMBER)
    {
        lua_pop(L, 3);
        CCLog("CCLuaBridge::releaseLuaFunctionById() - function id %d not found", functionId);
        return 0;
    }
    // A count of 3 is stored back as 2 and returned; a count of 1 drops to 0 and both entries are
    // removed below.
    int retainCount = static_cast<int>(lua_tointeger(L, -1)) - 1;
    lua_pop(L, 1);
    if (retainCount > 0)
    {
        lua_pushinteger(L, functionId);
        lua_pushinteger(L, retainCount);
        lua_rawset(L, -3);
        lua_pop(L, 2);
        CCLogDebug("CCLuaBridge::releaseLuaFunctionById() - function id %d retain count = %d", functionId,
              retainCount);
        return retainCount;
    }

    lua_pushinteger(L, functionId);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        const int value = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
        lua_pop(L, 1);
        if (value == functionId)
        {
            lua_pushnil(L);
            // Removes the function's entry and pops its key, so the id table is on top whether the
            // loop ends here or runs out.
            lua_rawset(L, -3);
            break;
        }
    }
    lua_pop(L, 1);
    CCLogDebug("CCLuaBridge::releaseLuaFunctionById() - function id %d released", functionId);
    return 0;
}

NS_CC_END
