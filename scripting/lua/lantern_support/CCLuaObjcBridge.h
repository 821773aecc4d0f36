#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAOBJCBRIDGE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAOBJCBRIDGE_H

#include <vector>

#include "lua.hpp"

#include "platform/CCPlatformMacros.h"
#include "platform/linux/NativeValue.h"

NS_CC_BEGIN

/** Lets scripts call class methods of registered native classes by name. */
class CCLuaObjcBridge
{
public:
    enum
    {
        kLuaBridgeErrorOk = 0,
        kLuaBridgeErrorInvalidParameters = -1,
        kLuaBridgeErrorClassNotFound = -2,
        kLuaBridgeErrorMethodNotFound = -3,
        kLuaBridgeErrorExceptionOccurred = -4,
        kLuaBridgeErrorMethodSignature = -5
    };

    /** Sets the global table CCLuaObjcBridge with callStaticMethod; the state becomes the
     *  function bridge's state. */
    static void luaopen_luaoc(lua_State* L);

protected:
    static int callObjcStaticMethod(lua_State* L);
    /** Converts the value on top; false when it cannot be taken (an unusable table). Bridge
     *  ids of functions go to retainedIds. */
    static bool copyToObjc(lua_State* L, NativeValue& out, std::vector<int>& retainedIds);
    static bool checkDictionary(lua_State* L, NativeValue& out, std::vector<int>& retainedIds);
    static bool checkArray(lua_State* L, NativeValue& out, std::vector<int>& retainedIds);
    static void pushValue(lua_State* L, const NativeValue& value);
};

NS_CC_END

#endif
