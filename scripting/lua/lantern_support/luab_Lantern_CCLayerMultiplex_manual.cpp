/*
 * Builds a layer multiplex from an array only after each element has passed a dynamic_cast to
 * CCLayer, since a Lua array can hold other objects.
 */
#include "scripting/lua/lantern_support/luab_Lantern_CCLayerMultiplex_manual.h"

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerMultiplex.h"
#include "platform/CCCommon.h"
#include "scripting/lua/luab/luab.h"

using lantern::CCArray;
using lantern::CCLayer;
using lantern::CCLayerMultiplex;

CCLayerMultiplex* luab_Lantern_CCLayerMultiplex_checkedCreateWithArray(lua_State* L, CCArray* layers)
{
    CCAssertOrReturn(layers->count() > 0, "index out of range in objectAtIndex()", nullptr);
    for (unsigned int i = 0; i < layers->count(); ++i)
    {
        if (!dynamic_cast<CCLayer*>(layers->objectAtIndex(i)))
        {
            // The element number counts from 0, so a wrong second element is reported as 1. The
            // message stays on the Lua stack, which keeps its text valid for luab_error.
            lua_pushfstring(L, "error in function 'createWithArray'.\n     element %d of argument #2 is not a "
                               "'CCLayer'.\n",
                            static_cast<int>(i));
            luab_error(L, lua_tostring(L, -1), nullptr);
        }
    }
    return CCLayerMultiplex::createWithArray(layers);
}
