/*
 * Checks labels and font definitions on their way into the engine, and takes over definitions on
 * their way out. A label counts as ready once its font name pointer is set, and every alignment
 * test goes through one range check.
 */
#include "scripting/lua/bindings/Lantern/CCLabelTTF_manual.h"

#include <memory>
#include <string>

#include "platform/CCCommon.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

namespace {

/** Reads the font name pointer that only an init of the label sets. */
struct FontNameOf : CCLabelTTF
{
    // Naming the member through the derived struct gives access to it, yet the pointer's type
    // still belongs to CCLabelTTF, so it works on a label that is no FontNameOf.
    static std::string* get(CCLabelTTF* label) { return label->*(&FontNameOf::m_pFontName); }
};

}  // namespace

CCLabelTTF* luab_Lantern_CCLabelTTF_ready(lua_State* L, CCLabelTTF* label, const char* name)
{
    if (!FontNameOf::get(label))
    {
        std::string message = std::string("label not initialised in function '") + name + "'";
        luab_error(L, message.c_str(), nullptr);
    }
    return label;
}

CCVerticalTextAlignment luab_Lantern_CCLabelTTF_vAlignment(int value)
{
    // The test must come before the cast and relies on top and bottom being the lowest and highest
    // values.
    if (value < kCCVerticalTextAlignmentTop || value > kCCVerticalTextAlignmentBottom)
    {
        CCAssert(false, "Not supported alignment format!");
        return kCCVerticalTextAlignmentTop;
    }
    return static_cast<CCVerticalTextAlignment>(value);
}

ccFontDefinition& luab_Lantern_CCLabelTTF_checkDefinition(ccFontDefinition& definition)
{
    // Called for its assertion; the returned alignment is not stored.
    luab_Lantern_CCLabelTTF_vAlignment(static_cast<int>(definition.m_vertAlignment));
    return definition;
}

ccFontDefinition* luab_Lantern_CCLabelTTF_checkDefinition(ccFontDefinition* definition)
{
    return definition ? &luab_Lantern_CCLabelTTF_checkDefinition(*definition) : nullptr;
}

ccFontDefinition luab_Lantern_CCLabelTTF_takeDefinition(ccFontDefinition* owned)
{
    // The owner frees the original after its value has been copied into the result; null gives a
    // default definition.
    std::unique_ptr<ccFontDefinition> taken(owned);
    return taken ? *taken : ccFontDefinition();
}
