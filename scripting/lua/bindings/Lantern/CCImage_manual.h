#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCIMAGE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCIMAGE_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCImage;
}

/** image:initWithImageData(bytes, length [, format, width, height, bits]): decodes at most
 *  min(length, #bytes) bytes of a Lua string. */
int luab_Lantern_CCImage_initWithImageData00(lua_State* L);

/** image:initWithImageFile(path [, format]) and its thread-safe form: a nil path meets the file
 *  utilities' refusal (an assertion) and gives false; a number that names no format decodes by
 *  content. */
bool luab_Lantern_initImageWithFile(lantern::CCImage* image, const char* path, int format, bool threadSafe);

#endif
