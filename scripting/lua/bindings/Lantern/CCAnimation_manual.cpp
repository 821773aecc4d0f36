/*
 * Checks a script's array for the wanted frame class and hands back the same array, not a copy,
 * once the whole walk has passed.
 */
#include "scripting/lua/bindings/Lantern/CCAnimation_manual.h"

#include "cocoa/CCArray.h"
#include "scripting/lua/bindings/Lantern/CCSprite_manual.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"

using namespace lantern;

namespace {

template <class T>
CCArray* elementsOf(lua_State* L, CCArray* frames)
{
    CCObject* element = nullptr;
    CCARRAY_FOREACH(frames, element)
    {
        // Subclasses of T pass the cast too; one element of another class refuses the whole array.
        if (!dynamic_cast<T*>(element))
            luab_Lantern_refuse(L, "element type is wrong!");
    }
    return frames;
}

}  // namespace

CCArray* luab_Lantern_CCAnimation_animationFrames(lua_State* L, CCArray* frames)
{
    return elementsOf<CCAnimationFrame>(L, frames);
}

CCArray* luab_Lantern_CCAnimation_spriteFrames(lua_State* L, CCArray* frames)
{
    return elementsOf<CCSpriteFrame>(L, frames);
}
