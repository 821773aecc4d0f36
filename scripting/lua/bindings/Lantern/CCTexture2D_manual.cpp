/*
 * Tests a script's number against the first and last pixel formats, both included, before its use
 * as one.
 */
#include "scripting/lua/bindings/Lantern/CCTexture2D_manual.h"

#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

bool luab_Lantern_CCTexture2D_isFormat(int format)
{
    CCAssertOrReturn(format >= lantern::kCCTexture2DPixelFormat_RGBA8888 && format <= lantern::kCCTexture2DPixelFormat_PVRTC2,
                     "unrecognized pixel format", false);
    return true;
}
