#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCLABELBMFONT_MANUAL_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCLABELBMFONT_MANUAL_H

#include "lua.hpp"

#include "label_nodes/CCLabelBMFont.h"

/** Helpers that the bitmap-font label's generated binding functions call around the engine. */

/**
 * CCLabelBMFont::create, after failing the engine assertion "Invalid params for CCLabelBMFont"
 * itself when only one of text and font file is given (null then, if it does not unwind).
 */
lantern::CCLabelBMFont* luab_Lantern_CCLabelBMFont_create(const char* text, const char* fntFile, float width,
                                                         lantern::CCTextAlignment alignment,
                                                         const lantern::CCPoint& imageOffset);

/**
 * The label itself, or a Lua error "label not initialised in function 'NAME'" for a label made by
 * `new` that no init has given its glyph batch yet.
 */
lantern::CCLabelBMFont* luab_Lantern_CCLabelBMFont_ready(lua_State* L, lantern::CCLabelBMFont* label,
                                                        const char* name);

#endif
