/*
 * Builds the ordered table of modules that are opened in a new Lua state. Each row pairs a name
 * with a function taking the state and returning nothing. Openers of that shape are stored
 * directly, while the others are wrapped in a small function or a captureless lambda, which
 * converts to a plain function pointer. Callers get the table only through the accessor at the end
 * and walk it until the null name, so order and terminator both matter.
 */
#include "scripting/lua/lantern_support/CCLuaStackModules.h"

#include "bindings/luab_CCPhysicsWorld_luabinding.h"
#include "bindings/luab_CZHelperFunc_luabinding.h"
#include "bindings/luab_ExtensionsAssetsManager.h"
#include "bindings/luab_ExtensionsBoneKit.h"
#include "bindings/luab_ExtensionsFilters.h"
#include "bindings/luab_Lantern.h"
#include "bindings/luab_Studio.h"
#include "bindings/luab_extensions_ccb.h"
#include "bindings/luab_lantern_extra_luabinding.h"
#include "bindings/luab_lantern_httprequest_luabinding.h"

#include "scripting/lua/lantern_support/CCLuaObjcBridge.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/bindings/ExtensionsBoneKit_manual.h"
#include "scripting/lua/lantern_support/Lua_web_socket.h"
#include "scripting/lua/bindings/Lantern_extension_manual.h"
#include "scripting/lua/bindings/Lantern_manual.h"
#include "scripting/lua/bindings/Studio_manual.h"
#include "scripting/lua/bindings/Lantern_fields_manual.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/lantern_support/snapshot.h"
#include "scripting/lua/lua_extensions/lua_extensions.h"

NS_CC_BEGIN

namespace {

void openPrint(lua_State* L)
{
    // lua_register assigns a global, so from this row on scripts calling print reach CCLuaStack
    // instead of the function the Lua base library put there.
    lua_register(L, "print", CCLuaStack::lua_print);
}

void openLoadChunksFromZIP(lua_State* L)
{
    lua_register(L, "CCLuaLoadChunksFromZIP", CCLuaStack::lua_loadChunksFromZIP);
}

// Joins two steps into one table row, so the record fields are opened straight after the bindings
// and no other registration can slip in between.
void openLantern(lua_State* L)
{
    luab_Lantern_open(L);
    luab_Lantern_openRecordFields(L);
}

void openSnapshot(lua_State* L)
{
    luaopen_snapshot(L);
}

// Each binding module fills its own row (include its header, set the function).
const CCLuaStackModule kModules[] = {
    {"luabfix_open", luabfix_open},
    {"luab_Lantern_open", openLantern},
    {"luab_extensions_ccb_open", [](lua_State* L) { luab_extensions_ccb_open(L); }},
    {"register_all_lantern_manual", [](lua_State* L) { register_all_lantern_manual(L); }},
    {"luab_Studio_open", [](lua_State* L) { luab_Studio_open(L); }},
    {"register_all_lantern_extension_manual", [](lua_State* L) { register_all_lantern_extension_manual(L); }},
    {"register_all_lantern_studio_manual", [](lua_State* L) { register_all_lantern_studio_manual(L); }},
    {"luaopen_ExtensionsFilters", [](lua_State* L) { luaopen_ExtensionsFilters(L); }},
    {"luaopen_ExtensionsBoneKit", [](lua_State* L) {
         luaopen_ExtensionsBoneKit(L);
         // Runs in the same row as the opener, after it, so moving the row keeps the pair together
         // and in order.
         luab_ExtensionsBoneKit_watchLifetimes(L);
     }},
    {"CCLuaObjcBridge::luaopen_luaoc", CCLuaObjcBridge::luaopen_luaoc},
    {"print", openPrint},
    {"CCLuaLoadChunksFromZIP", openLoadChunksFromZIP},
    {"luaopen_snapshot", openSnapshot},
    {"luaopen_CCPhysicsWorld_luabinding", [](lua_State* L) { luaopen_CCPhysicsWorld_luabinding(L); }},
    {"luaopen_lantern_extra_luabinding", [](lua_State* L) { luaopen_lantern_extra_luabinding(L); }},
    {"luaopen_CZHelperFunc_luabinding", [](lua_State* L) { luaopen_CZHelperFunc_luabinding(L); }},
    {"luaopen_ExtensionsAssetsManager", [](lua_State* L) { luaopen_ExtensionsAssetsManager(L); }},
    {"luaopen_lantern_httprequest_luabinding", [](lua_State* L) { luaopen_lantern_httprequest_luabinding(L); }},
    {"luab_web_socket_open", [](lua_State* L) { luab_web_socket_open(L); }},
    {"luaopen_lua_extensions", luaopen_lua_extensions},
    {nullptr, nullptr}};

}  // namespace

// Hands out a pointer to constant static storage: the caller frees nothing and may keep it for the
// life of the process. No count is returned, so a new row must go before the null one to be seen.
const CCLuaStackModule* ccLuaStackModules()
{
    return kModules;
}

NS_CC_END
