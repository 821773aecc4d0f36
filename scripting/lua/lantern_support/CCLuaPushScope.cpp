/*
 * Turns engine values into Lua values on the stack of one build, from plain numbers to whole trees
 * of dictionaries and arrays. pushCCLuaValue picks the push by the value's type, and the container
 * pushes call it again for each entry, so nesting is followed by recursion. A container that finds
 * no stack space logs it and pushes nothing, which the loop one level up detects by the unchanged
 * top.
 */
#include "scripting/lua/lantern_support/CCLuaPushScope.h"

#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"
#include "scripting/lua/lantern_support/luab_fix.h"

NS_CC_BEGIN

void CCLuaPushScope::pushInt(int intValue)
{
    lua_pushinteger(m_state, intValue);
}

void CCLuaPushScope::pushFloat(float floatValue)
{
    lua_pushnumber(m_state, floatValue);
}

void CCLuaPushScope::pushBoolean(bool boolValue)
{
    lua_pushboolean(m_state, boolValue ? 1 : 0);
}

// Reads up to the first zero byte; text that may contain zero bytes needs the overload with a
// length.
void CCLuaPushScope::pushString(const char* stringValue)
{
    lua_pushstring(m_state, stringValue);
}

void CCLuaPushScope::pushString(const char* stringValue, int length)
{
    if (!stringValue || length < 0)
        lua_pushnil(m_state);
    else
        lua_pushlstring(m_state, stringValue, static_cast<size_t>(length));
}

void CCLuaPushScope::pushNil()
{
    lua_pushnil(m_state);
}

void CCLuaPushScope::pushCCObject(CCObject* objectValue, const char* typeName)
{
    // Tested first because both ids are read from the object itself.
    if (!objectValue)
    {
        lua_pushnil(m_state);
        return;
    }
    luabfix_pushusertype_ccobject(m_state, static_cast<int>(objectValue->objectId), &objectValue->scriptId,
                                  objectValue, typeName);
}

void CCLuaPushScope::pushCCLuaValue(const CCLuaValue& value)
{
    switch (value.getType())
    {
    case CCLuaValueTypeInt:
        pushInt(value.intValue());
        break;
    case CCLuaValueTypeFloat:
        pushFloat(value.floatValue());
        break;
    case CCLuaValueTypeBoolean:
        pushBoolean(value.booleanValue());
        break;
    case CCLuaValueTypeString:
        pushString(value.stringValue().c_str());
        break;
    case CCLuaValueTypeDict:
        pushCCLuaValueDict(value.dictValue());
        break;
    case CCLuaValueTypeArray:
        pushCCLuaValueArray(value.arrayValue());
        break;
    case CCLuaValueTypeCCObject:
        pushCCObject(value.ccobjectValue(), value.getCCObjectTypename().c_str());
        break;
    default:
        pushNil();
        break;
    }
}

void CCLuaPushScope::pushCCLuaValueDict(const CCLuaValueDict& dict)
{
    // A table, a key and a value per level.
    if (!lua_checkstack(m_state, 3))
    {
        CCLog("[LUA ERROR] no stack space to push a value table");
        return;
    }
    lua_newtable(m_state);
    for (CCLuaValueDictIterator it = dict.begin(); it != dict.end(); ++it)
    {
        lua_pushlstring(m_state, it->first.data(), it->first.size());
        const int top = lua_gettop(m_state);
        pushCCLuaValue(it->second);
        // A nested container that pushed nothing would leave lua_rawset one value short, taking
        // the key for the value and the table for the key. The nil keeps the stack in shape and
        // the entry is simply absent.
        if (lua_gettop(m_state) == top)
            lua_pushnil(m_state);
        lua_rawset(m_state, -3);
    }
}

void CCLuaPushScope::pushCCLuaValueArray(const CCLuaValueArray& array)
{
    if (!lua_checkstack(m_state, 3))
    {
        CCLog("[LUA ERROR] no stack space to push a value table");
        return;
    }
    lua_newtable(m_state);
    // Lua arrays count from 1. The index advances even when an element ends up nil, so later
    // elements keep their positions: the third stays at 3 if the second is nil.
    int index = 1;
    for (CCLuaValueArrayIterator it = array.begin(); it != array.end(); ++it)
    {
        lua_pushinteger(m_state, index++);
        const int top = lua_gettop(m_state);
        pushCCLuaValue(*it);
        if (lua_gettop(m_state) == top)
            lua_pushnil(m_state);
        lua_rawset(m_state, -3);
    }
}

NS_CC_END
