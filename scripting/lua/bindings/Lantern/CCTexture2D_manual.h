#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCTEXTURE2D_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCTEXTURE2D_MANUAL_H

/** Whether a script's number names a pixel format (0 to 9). Any other number is reported as
 *  "unrecognized pixel format" (a Lua error inside a script call) and gives false, so it never
 *  becomes a value of the enumeration. */
bool luab_Lantern_CCTexture2D_isFormat(int format);

#endif
