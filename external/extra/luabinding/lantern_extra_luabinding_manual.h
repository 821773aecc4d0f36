#ifndef LANTERN_EXTERNAL_EXTRA_LUABINDING_LANTERN_EXTRA_LUABINDING_MANUAL_H
#define LANTERN_EXTERNAL_EXTRA_LUABINDING_LANTERN_EXTRA_LUABINDING_MANUAL_H

#include <lua.hpp>

/** The byte count a script gave for the string at the index, held to [0, the string's length]
 *  (0 for nil), so that an operation never reads past the Lua string. */
int luab_extra_byteLength(lua_State* L, int index, int length);

/** True, with a log line, when the string at the index holds a zero byte: a path so made would
 *  name another file once cut at that byte. */
bool luab_extra_pathRefused(lua_State* L, int index);

/** The path, or null when it is refused (see above). */
const char* luab_extra_path(lua_State* L, int index, const char* path);

/** The file-data helper's read onto L: 1 with the file's bytes as the only value, or 0 with no
 *  value when the file cannot be read, is empty or its path is refused. */
int luab_extra_getFileData(lua_State* L, int index, const char* path);

#endif
