#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCTEXTURECACHE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCTEXTURECACHE_MANUAL_H

namespace lantern {
class CCImage;
class CCTexture2D;
class CCTextureCache;
}  // namespace lantern

/** cache:addUIImage(image, key); a texture made without a key belongs to nobody else, so it is
 *  handed out autoreleased. */
lantern::CCTexture2D* luab_Lantern_CCTextureCache_addUIImage(lantern::CCTextureCache* cache, lantern::CCImage* image,
                                                             const char* key);

#endif
