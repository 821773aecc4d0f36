#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCARRAY_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCARRAY_MANUAL_H

namespace lantern {
class CCArray;
}  // namespace lantern

/** A copy of an engine object's own list (autoreleased; the same elements), for a getter that hands
 *  Lua a list or a setter that keeps one: writes to the script's array then leave the object as it
 *  is, and the object's list can never hold the object itself. Nil for no list. */
lantern::CCArray* luab_Lantern_copyOfArray(lantern::CCArray* list);

#endif
