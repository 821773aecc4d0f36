#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_MANUAL_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCImage;
}

/** Hand-written functions of the core binding module, registered by its table. */

/** file_utils:getFileData(name): the file's bytes as a string, or nil (missing or empty). */
int luab_Lantern_CCFileUtils_getFileData00(lua_State* L);
/** file_utils:getFileDataFromZip(archive, entry): the entry's bytes as a string, or nil. */
int luab_Lantern_CCFileUtils_getFileDataFromZip00(lua_State* L);
/** points:fetchPoints(): a CCPoint addressing the first of a copy of all the points (the copy
 *  lives as long as that CCPoint), or nil for an empty list. */
int luab_Lantern_CCPointArray_fetchPoints00(lua_State* L);
/** How many consecutive points the CCPoint at the stack index addresses: the run's length for a
 *  fetchPoints result, 1 for any other point, 0 for nil or a freed point. */
unsigned int luab_Lantern_pointsAt(lua_State* L, int lo);
/** image:initWithImageData(bytes, length [, format, width, height, bits]): decodes at most
 *  min(length, #bytes) bytes of a Lua string. */
int luab_Lantern_CCImage_initWithImageData00(lua_State* L);

/** image:initWithImageFile(path [, format]) and its thread-safe form: a nil path meets the file
 *  utilities' refusal (an assertion) and gives false; a number that names no format decodes by
 *  content. */
bool luab_Lantern_initImageWithFile(lantern::CCImage* image, const char* path, int format, bool threadSafe);

#endif
