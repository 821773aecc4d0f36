/*
 * Lets Lua call the armature's comparison of two depth and bone pairs. The argument types are
 * checked first, and a mismatch is reported as an error in sortBone; otherwise the answer is
 * pushed as a boolean.
 */
#include "scripting/lua/lantern_support/LuaLanternBoneKit.h"

#include <utility>

#include "extensions/BoneKit/core/Armature.h"
#include "scripting/lua/luab/luab.h"

int luab_ExtensionsBoneKit_Armature_sortBone00(lua_State* L)
{
    const char* pair = "const std::pair<int,Bone*>";
    luab_CheckError err;
    if (luab_isusertable(L, 1, "Armature", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isusertype(L, 2, pair, 0, &err) && !luab_isvaluenil(L, 3, &err) && luab_isusertype(L, 3, pair, 0, &err) &&
        luab_isnoobj(L, 4, &err))
    {
        typedef std::pair<int, boneKit::Bone*> DepthBone;
        const DepthBone* a = static_cast<const DepthBone*>(luab_tousertype(L, 2, nullptr));
        const DepthBone* b = static_cast<const DepthBone*>(luab_tousertype(L, 3, nullptr));
        // Both pointers are tested before they are dereferenced, so a null pair gives false.
        luab_pushboolean(L, a && b && boneKit::Armature::sortBone(*a, *b) ? 1 : 0);
        return 1;
    }
    luab_error(L, "#ferror in function 'sortBone'.", &err);
    return 0;
}
