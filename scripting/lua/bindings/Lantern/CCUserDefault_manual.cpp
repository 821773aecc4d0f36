/*
 * Reads and writes user default strings for scripts without cutting the values at a zero byte.
 * Both functions check the argument types, copy the Lua strings into C++ strings, and then test
 * self before the call. Values travel with their length in both directions, while a key is passed
 * as a C string and so ends at its first zero byte.
 */
#include "scripting/lua/bindings/Lantern/CCUserDefault_manual.h"

#include <string>

#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"
#include "support/user_default/CCUserDefault.h"

using lantern::CCUserDefault;

namespace {

// The Lua string at the index with its length: a value may hold zero bytes.
std::string wholeString(lua_State* L, int index)
{
    size_t size = 0;
    // Lua turns a number at this index into a string in its stack slot; nil gives null, and so an
    // empty result.
    const char* s = lua_tolstring(L, index, &size);
    return s ? std::string(s, size) : std::string();
}

}  // namespace

int luab_Lantern_CCUserDefault_getStringForKey00(lua_State* L)
{
    luab_CheckError err;
    void* selfp = nullptr;
    if (luab_isself(L, "CCUserDefault", &selfp, &err) && luab_isstring(L, 2, 0, &err) && luab_isstring(L, 3, 1, &err)
        && luab_isnoobj(L, 4, &err))
    {
        CCUserDefault* self = static_cast<CCUserDefault*>(selfp);
        const std::string key = luab_tocppstring(L, 2, "");
        // Without a third argument the fallback is an empty string.
        const std::string fallback = lua_gettop(L) >= 3 ? wholeString(L, 3) : std::string();
        if (!self)
            luab_selferror(L, "getStringForKey");
        const std::string value = self->getStringForKey(key.c_str(), fallback);
        // The length goes along because lua_pushstring would stop at the first zero byte; a, zero,
        // b comes back as 3 bytes.
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    }
    luab_functionerror(L, "getStringForKey", &err);
    return 0;
}

int luab_Lantern_CCUserDefault_setStringForKey00(lua_State* L)
{
    luab_CheckError err;
    void* selfp = nullptr;
    if (luab_isself(L, "CCUserDefault", &selfp, &err) && luab_isstring(L, 2, 0, &err) && luab_isstring(L, 3, 0, &err)
        && luab_isnoobj(L, 4, &err))
    {
        CCUserDefault* self = static_cast<CCUserDefault*>(selfp);
        const std::string key = luab_tocppstring(L, 2, "");
        const std::string value = wholeString(L, 3);
        if (!self)
            luab_selferror(L, "setStringForKey");
        self->setStringForKey(key.c_str(), value);
        return 0;
    }
    luab_functionerror(L, "setStringForKey", &err);
    return 0;
}
