/*
 * Makes a label atlas through the shared creation helper, with initWithString deciding whether the
 * label is kept.
 */
#include "cocoa/ccCreateIfInit.h"
#include "scripting/lua/bindings/Lantern/CCLabelAtlas_manual.h"

using namespace lantern;

CCLabelAtlas* luab_Lantern_CCLabelAtlas_create(const char* text, const char* configFile)
{
    return ccCreateIfInit<CCLabelAtlas>([&](CCLabelAtlas* p) { return p->initWithString(text, configFile); });
}
