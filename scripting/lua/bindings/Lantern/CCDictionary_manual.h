#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCDICTIONARY_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCDICTIONARY_MANUAL_H

namespace lantern {
class CCDictionary;
}  // namespace lantern

/** A copy of an engine object's own dictionary (autoreleased; the same keys and elements, in
 *  order), for a getter that hands Lua a dictionary: writes to the script's copy leave the object
 *  as it is. Nil for no dictionary. */
lantern::CCDictionary* luab_Lantern_copyOfDictionary(lantern::CCDictionary* dictionary);

/** As luab_Lantern_copyOfDictionary, one level deeper: each element that is a dictionary is itself
 *  a copy, so writes into an inner dictionary leave the object as it is too. Other elements are
 *  the same. Nil for no dictionary. */
lantern::CCDictionary* luab_Lantern_copyOfDictionaryOfDictionaries(lantern::CCDictionary* dictionary);

#endif
