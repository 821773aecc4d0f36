#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELTTF_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELTTF_MANUAL_H

#include "lua.hpp"

#include "ccTypes.h"
#include "label_nodes/CCLabelTTF.h"

/** Helpers that the system-font label's generated binding functions call around the engine. */

/**
 * The label itself, or a Lua error "label not initialised in function 'NAME'" for a label made by
 * `new` that no init has given a font yet (the engine would dereference its missing font name).
 */
lantern::CCLabelTTF* luab_Lantern_CCLabelTTF_ready(lua_State* L, lantern::CCLabelTTF* label, const char* name);

/**
 * A vertical alignment the text renderer knows. Another value fails the engine assertion
 * "Not supported alignment format!" here, before the label changes; answers the top alignment
 * when the assertion does not unwind.
 */
lantern::CCVerticalTextAlignment luab_Lantern_CCLabelTTF_vAlignment(int value);

/** The definition unchanged, after the same test of its vertical alignment. */
lantern::ccFontDefinition& luab_Lantern_CCLabelTTF_checkDefinition(lantern::ccFontDefinition& definition);
/** The same for a definition by address; null stays null. */
lantern::ccFontDefinition* luab_Lantern_CCLabelTTF_checkDefinition(lantern::ccFontDefinition* definition);

/** The value of a definition the engine allocated for its caller, which is freed here. */
lantern::ccFontDefinition luab_Lantern_CCLabelTTF_takeDefinition(lantern::ccFontDefinition* owned);

#endif
