#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCPARTICLESYSTEM_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCPARTICLESYSTEM_MANUAL_H

#include "lua.hpp"

#include "cocoa/CCGeometry.h"

namespace lantern {
class CCParticleBatchNode;
class CCParticleSystem;
class CCParticleSystemQuad;
class CCTexture2D;
}  // namespace lantern

/** Raises "system not initialised in function '<function>'" when the system is a quad system that
 *  has no particle storage yet (made by new, no init succeeded). */
void luab_Lantern_CCParticleSystem_requireStorage(lua_State* L, lantern::CCParticleSystem* system,
                                                  const char* function);

/** `system` itself, after luab_Lantern_CCParticleSystem_requireStorage. */
template <class T>
T* luab_Lantern_CCParticleSystem_stored(lua_State* L, T* system, const char* function)
{
    luab_Lantern_CCParticleSystem_requireStorage(L, system, function);
    return system;
}

/** CCParticleSystemQuad:create(plist): a nil name is refused as the file utilities refuse it, and a
 *  system whose initialisation raises is destroyed before the error goes on. */
lantern::CCParticleSystemQuad* luab_Lantern_CCParticleSystemQuad_create(lua_State* L, const char* plist);

/** system:setTextureWithRect(texture, rect); nil is refused (argument 2) once the system has a
 *  texture, as the engine then needs one. */
void luab_Lantern_CCParticleSystemQuad_setTextureWithRect(lua_State* L, lantern::CCParticleSystemQuad* system,
                                                          lantern::CCTexture2D* texture, const lantern::CCRect& rect);

/** batch:insertChild(system, index); an index past the quads in use is refused. */
void luab_Lantern_CCParticleBatchNode_insertChild(lua_State* L, lantern::CCParticleBatchNode* batch,
                                                  lantern::CCParticleSystem* system, unsigned int index);

/** batch:disableParticle(index); an index at or past the atlas capacity is refused. */
void luab_Lantern_CCParticleBatchNode_disableParticle(lua_State* L, lantern::CCParticleBatchNode* batch,
                                                      unsigned int index);

#endif
