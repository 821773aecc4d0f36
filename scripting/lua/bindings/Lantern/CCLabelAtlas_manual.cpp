#include "scripting/lua/bindings/Lantern/CCLabelAtlas_manual.h"

using namespace lantern;

CCLabelAtlas* luab_Lantern_CCLabelAtlas_create(const char* text, const char* configFile)
{
    CCLabelAtlas* label = new CCLabelAtlas();
    bool ok = false;
    try
    {
        ok = label->initWithString(text, configFile);
    }
    catch (...)
    {
        label->release();
        throw;
    }
    if (!ok)
    {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}
