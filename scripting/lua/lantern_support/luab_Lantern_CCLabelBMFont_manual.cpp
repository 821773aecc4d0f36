/*
 * Guards two label calls made from Lua: creation with only one of text and font file never reaches
 * the engine, and a label without a texture atlas raises a Lua error naming the function.
 */
#include "scripting/lua/lantern_support/luab_Lantern_CCLabelBMFont_manual.h"

#include <string>

#include "platform/CCCommon.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

CCLabelBMFont* luab_Lantern_CCLabelBMFont_create(const char* text, const char* fntFile, float width,
                                                CCTextAlignment alignment, const CCPoint& imageOffset)
{
    // True only when exactly one is null; two nulls go on to the engine.
    if ((text == nullptr) != (fntFile == nullptr))
    {
        CCAssert(false, "Invalid params for CCLabelBMFont");
        return nullptr;
    }
    return CCLabelBMFont::create(text, fntFile, width, alignment, imageOffset);
}

CCLabelBMFont* luab_Lantern_CCLabelBMFont_ready(lua_State* L, CCLabelBMFont* label, const char* name)
{
    if (!label->getTextureAtlas())
    {
        std::string message = std::string("label not initialised in function '") + name + "'";
        luab_error(L, message.c_str(), nullptr);
    }
    return label;
}
