/*
 * Lets a script call a registered native method by class and method name, turning a Lua value into
 * native arguments and the result back into a Lua value. A script gets two values: true and the
 * result, or false and an error code. For nested tables copyToObjc calls itself through the array
 * and dictionary checks, each reading the value on top of the stack. Lua functions travel as
 * integer ids, collected in one list so that a call that fails before the method starts can
 * release them.
 */
#include "scripting/lua/lantern_support/CCLuaObjcBridge.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/CCCommon.h"
#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/lantern_support/CCLuaBridge.h"

NS_CC_BEGIN

namespace {

// Thrown by copyToObjc for userdata and threads, leaving any depth of nested tables at once. It
// ends as error -4, while an unusable table returns false and ends as -1.
struct UnusableValue : std::runtime_error
{
    UnusableValue() : std::runtime_error("value of a type that cannot be passed") {}
};

void releaseIds(const std::vector<int>& ids)
{
    for (int id : ids)
        CCLuaBridge::releaseLuaFunctionById(id);
}

// Lua takes the top two values as the results, so whatever a broken-off conversion left below them
// needs no cleanup.
int fail(lua_State* L, int code)
{
    lua_pushboolean(L, 0);
    lua_pushinteger(L, code);
    return 2;
}

// The name comes without its closing colon, so the count is the colons plus one: "add" gives 1 and
// "add:to" gives 2.
size_t countParts(const std::string& text)
{
    size_t parts = 1;
    for (char c : text)
        if (c == ':')
            ++parts;
    return parts;
}

}  // namespace

void CCLuaObjcBridge::luaopen_luaoc(lua_State* L)
{
    CCLuaBridge::s_luaState = L;
    lua_newtable(L);
    lua_pushstring(L, "callStaticMethod");
    lua_pushcfunction(L, CCLuaObjcBridge::callObjcStaticMethod);
    lua_rawset(L, -3);
    lua_setglobal(L, "CCLuaObjcBridge");
}

int CCLuaObjcBridge::callObjcStaticMethod(lua_State* L)
{
    // lua_isstring also accepts numbers. The third value must be present, but anything other than
    // a table means a call without arguments.
    if (lua_gettop(L) != 3 || !lua_isstring(L, 1) || !lua_isstring(L, 2))
        return fail(L, kLuaBridgeErrorInvalidParameters);

    const std::string className = lua_tostring(L, 1);
    const std::string methodName = lua_tostring(L, 2);
    const NativeClassRegistry& registry = NativeClassRegistry::shared();
    if (!registry.hasClass(className))
        return fail(L, kLuaBridgeErrorClassNotFound);

    const bool hasArguments = lua_istable(L, 3);
    const std::string selector = hasArguments ? methodName + ":" : methodName;
    if (selector.empty())
        return fail(L, kLuaBridgeErrorMethodNotFound);
    // The table decides the selector: "add" looks up "add:" with one and "add" without. An
    // unregistered selector answers -5; -3 is left for an empty name without a table.
    const NativeMethod* method = registry.findMethod(className, selector);
    if (!method)
        return fail(L, kLuaBridgeErrorMethodSignature);

    NativeValue result;
    // The ids and the flag live outside the try block because the catch needs both: ids are
    // released only if the method was never entered, since afterwards it may have stored or
    // released them itself.
    std::vector<int> retainedIds;
    bool invoked = false;
    try
    {
        NativeValue::Array arguments;
        if (hasArguments)
        {
            NativeValue converted;
            lua_pushvalue(L, 3);
            const bool usable = copyToObjc(L, converted, retainedIds);
            lua_pop(L, 1);
            if (!usable)
            {
                releaseIds(retainedIds);
                return fail(L, kLuaBridgeErrorInvalidParameters);
            }
            // A list is spread over the parameters and must match their count: for "add:to", {1,
            // 2} passes and {1} is refused. An empty table is a list of 0 and is refused too.
            if (converted.getType() == NativeValue::kArray)
            {
                const size_t expected = countParts(methodName);
                if (converted.asArray().size() > expected)
                {
                    CCLog("Arguments are too much in %s~", methodName.c_str());
                    releaseIds(retainedIds);
                    return fail(L, kLuaBridgeErrorInvalidParameters);
                }
                if (converted.asArray().size() < expected)
                {
                    CCLog("Arguments are too less in %s~", methodName.c_str());
                    releaseIds(retainedIds);
                    return fail(L, kLuaBridgeErrorInvalidParameters);
                }
                arguments = converted.asArray();
            }
            else
            {
                arguments.push_back(converted);
            }
        }
        invoked = true;
        result = method->function(arguments);
    }
    catch (const std::exception& e)
    {
        CCLog("EXCEPTION THROW: %s", e.what());
        if (!invoked)
            releaseIds(retainedIds);
        return fail(L, kLuaBridgeErrorExceptionOccurred);
    }

    lua_pushboolean(L, 1);
    // The declared type picks the conversion, except for "@", where pushValue goes by the value's
    // own type. An unsupported type still reports success, with nil as the result.
    const std::string& type = method->resultType;
    if (type == "v" || type.empty())
        lua_pushnil(L);
    else if (type == "@")
        pushValue(L, result);
    else if (type == "c")
        lua_pushboolean(L, result.asBool());
    else if (type == "i")
        lua_pushinteger(L, result.asInt());
    else if (type == "f")
        lua_pushnumber(L, result.asFloat());
    else
    {
        CCLog("not support return type = %s", type.c_str());
        lua_pushnil(L);
    }
    return 2;
}

bool CCLuaObjcBridge::copyToObjc(lua_State* L, NativeValue& out, std::vector<int>& retainedIds)
{
    switch (lua_type(L, -1))
    {
    case LUA_TNIL:
        out = NativeValue();
        return true;
    case LUA_TBOOLEAN:
        out = NativeValue::boolValue(lua_toboolean(L, -1) != 0);
        return true;
    case LUA_TNUMBER:
    {
        // So 3.0 becomes int 3, while 3.5 and 2147483648 stay floating point, as does NaN, which
        // fails the comparisons.
        const lua_Number n = lua_tonumber(L, -1);
        // The int form only for integral values that fit an int.
        if (n >= -2147483648.0 && n <= 2147483647.0 && std::floor(n) == n)
            out = NativeValue::intValue(static_cast<int>(n));
        else
            out = NativeValue::floatValue(n);
        return true;
    }
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        const std::string value(text, length);
        // The marker text lets a script place a null inside a table, where a real nil would leave
        // no entry at all.
        out = value == "__nil__" ? NativeValue() : NativeValue::stringValue(value);
        return true;
    }
    case LUA_TTABLE:
    {
        // One non-number key makes the table a dictionary; an empty table keeps the flag and
        // becomes an empty array.
        bool allNumbers = true;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0)
        {
            // The key must stay for the next lua_next. On an early exit it is popped as well, so
            // the table is on top again for the check that follows.
            lua_pop(L, 1);
            if (lua_type(L, -1) != LUA_TNUMBER)
            {
                allNumbers = false;
                lua_pop(L, 1);
                break;
            }
        }
        return allNumbers ? checkArray(L, out, retainedIds) : checkDictionary(L, out, retainedIds);
    }
    case LUA_TFUNCTION:
        out = NativeValue::intValue(CCLuaBridge::retainLuaFunction(L, -1));
        // Recorded at once, so a later failure in the same table can still release it.
        retainedIds.push_back(out.asInt());
        return true;
    default:
        throw UnusableValue();
    }
}

bool CCLuaObjcBridge::checkDictionary(lua_State* L, NativeValue& out, std::vector<int>& retainedIds)
{
    NativeValue::Dictionary dictionary;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        const int keyType = lua_type(L, -2);
        if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER)
        {
            lua_pop(L, 2);
            return false;
        }
        // A copy of the key becomes text, so the traversal's own key stays unchanged.
        lua_pushvalue(L, -2);
        const std::string key = lua_tostring(L, -1);
        lua_pop(L, 1);
        NativeValue value;
        if (!copyToObjc(L, value, retainedIds))
        {
            lua_pop(L, 2);
            return false;
        }
        // Number keys have become text, so 1 and "1" share one entry and the one visited later
        // wins.
        dictionary[key] = value;
        lua_pop(L, 1);
    }
    out = NativeValue::dictionaryValue(dictionary);
    return true;
}

bool CCLuaObjcBridge::checkArray(lua_State* L, NativeValue& out, std::vector<int>& retainedIds)
{
    // Only the keys 1..n make an array.
    const size_t length = lua_objlen(L, -1);
    // Distinct whole keys from 1 to n that number exactly n leave no gap. With keys 1, 2 and 4 the
    // length may come out as 2 or 4: either key 4 is out of range, or 3 keys do not fill 4 places.
    size_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        lua_pop(L, 1);
        const lua_Number key = lua_tonumber(L, -1);
        if (std::floor(key) != key || key < 1 || key > static_cast<lua_Number>(length))
        {
            lua_pop(L, 1);
            return false;
        }
        ++count;
    }
    if (count != length)
        return false;

    NativeValue::Array array(length);
    for (size_t i = 0; i < length; ++i)
    {
        lua_rawgeti(L, -1, static_cast<int>(i + 1));
        const bool usable = copyToObjc(L, array[i], retainedIds);
        lua_pop(L, 1);
        if (!usable)
            return false;
    }
    out = NativeValue::arrayValue(array);
    return true;
}

// Leaves one value on top, building a table for each nested level. Null elements store nil, so an
// array of 10, null, 30 fills only entries 1 and 3, and a null dictionary value leaves its key
// absent.
void CCLuaObjcBridge::pushValue(lua_State* L, const NativeValue& value)
{
    switch (value.getType())
    {
    case NativeValue::kNull: lua_pushnil(L); break;
    case NativeValue::kBool: lua_pushboolean(L, value.asBool()); break;
    case NativeValue::kInt: lua_pushinteger(L, value.asInt()); break;
    case NativeValue::kFloat: lua_pushnumber(L, value.asFloat()); break;
    case NativeValue::kString:
        lua_pushlstring(L, value.asString().data(), value.asString().size());
        break;
    case NativeValue::kArray:
    {
        lua_newtable(L);
        int index = 1;
        for (const NativeValue& element : value.asArray())
        {
            pushValue(L, element);
            lua_rawseti(L, -2, index++);
        }
        break;
    }
    case NativeValue::kDictionary:
        lua_newtable(L);
        for (const auto& entry : value.asDictionary())
        {
            lua_pushlstring(L, entry.first.data(), entry.first.size());
            pushValue(L, entry.second);
            lua_rawset(L, -3);
        }
        break;
    }
}

NS_CC_END
