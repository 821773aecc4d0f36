#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCFILEUTILS_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCFILEUTILS_MANUAL_H

#include "lua.hpp"

/** file_utils:getFileData(name): the file's bytes as a string, or nil (missing or empty). */
int luab_Lantern_CCFileUtils_getFileData00(lua_State* L);
/** file_utils:getFileDataFromZip(archive, entry): the entry's bytes as a string, or nil. */
int luab_Lantern_CCFileUtils_getFileDataFromZip00(lua_State* L);

#endif
