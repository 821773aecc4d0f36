/*
 * Puts a check in front of two atlas node calls, so that the engine is reached only with a tile
 * file name or an existing atlas.
 */
#include "scripting/lua/bindings/Lantern/CCAtlasNode_manual.h"

#include "base_nodes/CCAtlasNode.h"
#include "platform/CCCommon.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

CCAtlasNode* luab_Lantern_CCAtlasNode_create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                             unsigned int itemsToRender)
{
    CCAssertOrReturn(tile != nullptr, "title should not be null", nullptr);
    return CCAtlasNode::create(tile, tileWidth, tileHeight, itemsToRender);
}

void luab_Lantern_CCAtlasNode_setTexture(lua_State* L, CCAtlasNode* node, CCTexture2D* texture)
{
    // The raised error leaves the function here, so setTexture never runs on a node without an
    // atlas.
    if (!node->getTextureAtlas())
        luab_error(L, "node not initialised in function 'setTexture'", nullptr);
    node->setTexture(texture);
}
