#include "scripting/lua/bindings/Lantern/CCSprite_manual.h"

#include "platform/CCCommon.h"

void luab_Lantern_refuse(lua_State* L, const char* message)
{
    // Inside a script call the assertion itself raises; the rest covers a host that does not.
    lantern::ccAssertFailed(message);
    lua_pushfstring(L, "ASSERT FAILED ON LUA EXECUTE: %s", message);
    lua_error(L);
}
