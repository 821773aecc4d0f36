#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_EXTENSION_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_EXTENSION_MANUAL_H

#include "lua.hpp"

/**
 * Adds the hand-written scroll and table view functions once the generated modules are
 * registered: setDelegate and registerScriptHandler of CCScrollView; setDelegate, setDataSource,
 * create and registerScriptHandler of CCTableView; new of CCTableViewCell. They give the views
 * the Lua delegate and data source that call the handlers registered per event kind. A class
 * whose type table is missing gets nothing. Returns 0.
 */
int register_all_lantern_extension_manual(lua_State* L);

#endif
