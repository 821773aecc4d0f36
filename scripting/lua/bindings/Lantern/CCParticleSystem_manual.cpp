/*
 * Refuses particle calls whose state or index the engine could not work with, then forwards the
 * rest. Quad systems are tested for storage, and batch nodes for an index that fits their texture
 * atlas. Each refusal is a Lua error raised before the engine call, so the system or batch stays
 * unchanged.
 */
#include "scripting/lua/bindings/Lantern/CCParticleSystem_manual.h"

#include <string>

#include "particle_nodes/CCParticleBatchNode.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "scripting/lua/bindings/Lantern/CCSprite_manual.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_manual.h"
#include "textures/CCTextureAtlas.h"

using namespace lantern;

namespace {

// For index 9 and limit 8 the text is "index 9 out of range (8) in function 'insertChild'".
void refuseIndex(lua_State* L, unsigned int index, unsigned int limit, const char* function)
{
    const std::string message = "index " + std::to_string(index) + " out of range (" + std::to_string(limit) +
                                ") in function '" + function + "'";
    luab_error(L, message.c_str(), nullptr);
}

}  // namespace

void luab_Lantern_CCParticleSystem_requireStorage(lua_State* L, CCParticleSystem* system, const char* function)
{
    CCParticleSystemQuad* quad = dynamic_cast<CCParticleSystemQuad*>(system);
    // A system in a batch node passes without quads of its own, and so does a system that is not a
    // quad system.
    if (quad && !quad->getQuads() && !quad->getBatchNode())
    {
        const std::string message = std::string("system not initialised in function '") + function + "'";
        luab_error(L, message.c_str(), nullptr);
    }
}

CCParticleSystemQuad* luab_Lantern_CCParticleSystemQuad_create(lua_State* L, const char* plist)
{
    luab_Lantern_required(L, plist, "CCFileUtils: Invalid path");
    return CCParticleSystemQuad::create(plist);
}

void luab_Lantern_CCParticleSystemQuad_setTextureWithRect(lua_State* L, CCParticleSystemQuad* system,
                                                          CCTexture2D* texture, const CCRect& rect)
{
    luab_Lantern_CCParticleSystem_requireStorage(L, system, "setTextureWithRect");
    // Null is let through while the system has no texture yet.
    if (!texture && system->getTexture())
    {
        // The record is filled by hand so that the refusal is reported like a failed type check on
        // argument 2.
        luab_CheckError err{2, 0, "CCTexture2D"};
        luab_functionerror(L, "setTextureWithRect", &err);
    }
    system->setTextureWithRect(texture, rect);
}

void luab_Lantern_CCParticleBatchNode_insertChild(lua_State* L, CCParticleBatchNode* batch,
                                                  CCParticleSystem* system, unsigned int index)
{
    CCTextureAtlas* atlas = batch->getTextureAtlas();
    const unsigned int inUse = atlas ? atlas->getTotalQuads() : 0;
    // An index equal to the quads in use is allowed, as it inserts at the end: with 8 in use, 8
    // passes and 9 is refused. Without an atlas only 0 passes.
    if (index > inUse)
        refuseIndex(L, index, inUse, "insertChild");
    batch->insertChild(system, index);
}

void luab_Lantern_CCParticleBatchNode_disableParticle(lua_State* L, CCParticleBatchNode* batch, unsigned int index)
{
    CCTextureAtlas* atlas = batch->getTextureAtlas();
    const unsigned int capacity = atlas ? atlas->getCapacity() : 0;
    // Here the index must name an existing slot, so the limit itself is refused: with capacity 8,
    // 7 is the last one accepted. Without an atlas the capacity counts as 0 and every index is
    // refused.
    if (index >= capacity)
        refuseIndex(L, index, capacity, "disableParticle");
    batch->disableParticle(index);
}
