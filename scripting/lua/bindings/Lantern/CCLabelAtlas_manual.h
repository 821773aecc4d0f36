#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELATLAS_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCLABELATLAS_MANUAL_H

#include "label_nodes/CCLabelAtlas.h"

/**
 * CCLabelAtlas::create from a label-atlas property list; an engine assertion that unwinds out of
 * the init (an unsupported version) releases the half-made label first.
 */
lantern::CCLabelAtlas* luab_Lantern_CCLabelAtlas_create(const char* text, const char* configFile);

#endif
