#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELBMFONT_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELBMFONT_MANUAL_H

#include "lua.hpp"

#include "label_nodes/CCLabelBMFont.h"

/**
 * Helpers that the bitmap-font label's generated binding functions call around the engine. The
 * font parser asserts on a file it cannot read; inside a script call that assertion would unwind
 * through the label's init and leave the half-made label and configuration behind. The helpers
 * make the checks that should reach the script first, then let the engine load the font where
 * its assertions only log.
 */

/**
 * CCLabelBMFont::create: fails "Invalid params for CCLabelBMFont" when only one of text and font
 * file is given; null for a font file that cannot be loaded.
 */
lantern::CCLabelBMFont* luab_Lantern_CCLabelBMFont_create(const char* text, const char* fntFile, float width,
                                                         lantern::CCTextAlignment alignment,
                                                         const lantern::CCPoint& imageOffset);

/**
 * CCLabelBMFont::initWithString: fails "re-init is no longer supported" on a label that has a
 * font and "Invalid params for CCLabelBMFont" as above; false for a font file that cannot be
 * loaded.
 */
bool luab_Lantern_CCLabelBMFont_initWithString(lantern::CCLabelBMFont* label, const char* text, const char* fntFile,
                                               float width, lantern::CCTextAlignment alignment,
                                               const lantern::CCPoint& imageOffset);

/**
 * CCLabelBMFont::setFntFile: fails "CCLabelBMFont: Impossible to create font. Please check file"
 * for a file that cannot be loaded, before the label changes. A label made by `new` that no init
 * has given its glyph batch gets the Lua error "label not initialised in function 'setFntFile'".
 */
void luab_Lantern_CCLabelBMFont_setFntFile(lua_State* L, lantern::CCLabelBMFont* label, const char* fntFile);

#endif
