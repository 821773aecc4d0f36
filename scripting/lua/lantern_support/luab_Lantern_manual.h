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
/** points:fetchPoints(): a collected copy of the first point, or nil for an empty list. */
int luab_Lantern_CCPointArray_fetchPoints00(lua_State* L);
/** image:initWithImageData(bytes, length [, format, width, height, bits]): decodes at most
 *  min(length, #bytes) bytes of a Lua string. */
int luab_Lantern_CCImage_initWithImageData00(lua_State* L);

/** image:initWithImageFile(path [, format]) and its thread-safe form: a nil path meets the file
 *  utilities' refusal (an assertion) and gives false; a number that names no format decodes by
 *  content. */
bool luab_Lantern_initImageWithFile(lantern::CCImage* image, const char* path, int format, bool threadSafe);

#endif
