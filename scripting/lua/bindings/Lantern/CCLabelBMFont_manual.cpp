/*
 * Guards the creation, initialisation and font change of bitmap-font labels. Each function first
 * makes the checks whose assertions may unwind into the script, and only then opens a no-throw
 * zone around the engine's font loading. The order matters: a check moved inside the zone would
 * only log.
 */
#include "scripting/lua/bindings/Lantern/CCLabelBMFont_manual.h"

#include <cstring>

#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCCommon.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

namespace {

/** Exactly one of text and font file given; the engine refuses that pair. */
bool invalidPair(const char* text, const char* fntFile)
{
    // The two null tests differ only when one value is missing; both given or both null is a valid
    // pair.
    if ((text == nullptr) != (fntFile == nullptr))
    {
        CCAssert(false, "Invalid params for CCLabelBMFont");
        // Reached when the assertion does not unwind, so callers still learn of the refusal.
        return true;
    }
    return false;
}

}  // namespace

CCLabelBMFont* luab_Lantern_CCLabelBMFont_create(const char* text, const char* fntFile, float width,
                                                CCTextAlignment alignment, const CCPoint& imageOffset)
{
    if (invalidPair(text, fntFile))
    {
        return nullptr;
    }
    // The zone lasts to the end of the function and so covers the whole create call.
    CCLuaStack::NoThrowZone zone;
    return CCLabelBMFont::create(text, fntFile, width, alignment, imageOffset);
}

bool luab_Lantern_CCLabelBMFont_initWithString(CCLabelBMFont* label, const char* text, const char* fntFile,
                                               float width, CCTextAlignment alignment, const CCPoint& imageOffset)
{
    // An existing configuration marks a label that already has its font.
    if (label->getConfiguration())
    {
        CCAssert(false, "re-init is no longer supported");
        return false;
    }
    if (invalidPair(text, fntFile))
    {
        return false;
    }
    CCLuaStack::NoThrowZone zone;
    return label->initWithString(text, fntFile, width, alignment, imageOffset);
}

void luab_Lantern_CCLabelBMFont_setFntFile(lua_State* L, CCLabelBMFont* label, const char* fntFile)
{
    if (!label->getTextureAtlas())
    {
        luab_error(L, "label not initialised in function 'setFntFile'", nullptr);
    }
    // A null name or the font already in use changes nothing and loads nothing.
    if (!fntFile || std::strcmp(fntFile, label->getFntFile()) == 0)
    {
        return;
    }
    bool loaded;
    {
        // The inner block closes the zone before the assertion below, which can then reach the
        // script. The trial load leaves the label's old font in place if the file fails.
        CCLuaStack::NoThrowZone zone;
        loaded = FNTConfigLoadFile(fntFile) != nullptr;
    }
    if (!loaded)
    {
        CCAssert(false, "CCLabelBMFont: Impossible to create font. Please check file");
        return;
    }
    label->setFntFile(fntFile);
}
