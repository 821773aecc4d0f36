#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCTEXTURECACHE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCTEXTURECACHE_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCImage;
class CCTexture2D;
class CCTextureCache;
}  // namespace lantern

/**
 * cache:addImageAsync(path, listener) with the listener's handler id: the listener gets
 * ("addImageAsync", texture) through the script engine once the texture is cached (at once when
 * it already is), and the handler is released when the load completes, delivered or not.
 */
void luab_Lantern_CCTextureCache_addImageAsync(lua_State* L, lantern::CCTextureCache* cache, const char* path,
                                                int handler);

/** cache:addUIImage(image, key); a texture made without a key belongs to nobody else, so it is
 *  handed out autoreleased. */
lantern::CCTexture2D* luab_Lantern_CCTextureCache_addUIImage(lantern::CCTextureCache* cache, lantern::CCImage* image,
                                                             const char* key);

#endif
