#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSCROLLVIEW_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSCROLLVIEW_MANUAL_H

#include "lua.hpp"

namespace lantern {
namespace extension {
class CCScrollView;
class CCTableView;
}  // namespace extension
}  // namespace lantern

// A view made by new has no container, no touch list and (a table) no cell lists until an init
// succeeds; the functions that need them raise "view not initialised in function '<function>'".

/** Raises unless the view has its container. */
void luab_Lantern_CCScrollView_requireContainer(lua_State* L, const lantern::extension::CCScrollView* view,
                                                const char* function);

/** Raises unless the view has its touch list (and so its container). */
void luab_Lantern_CCScrollView_requireTouches(lua_State* L, const lantern::extension::CCScrollView* view,
                                              const char* function);

/** Raises unless the table has its cell lists (and so its container and touch list). */
void luab_Lantern_CCTableView_requireCells(lua_State* L, const lantern::extension::CCTableView* table,
                                           const char* function);

/** `view` itself, once it has its container. */
template <class T>
T* luab_Lantern_CCScrollView_contained(lua_State* L, T* view, const char* function)
{
    luab_Lantern_CCScrollView_requireContainer(L, view, function);
    return view;
}

/** `view` itself, once it has its touch list. */
template <class T>
T* luab_Lantern_CCScrollView_touchable(lua_State* L, T* view, const char* function)
{
    luab_Lantern_CCScrollView_requireTouches(L, view, function);
    return view;
}

/** `table` itself, once it has its cell lists. */
inline lantern::extension::CCTableView* luab_Lantern_CCTableView_laidOut(lua_State* L,
                                                                          lantern::extension::CCTableView* table,
                                                                          const char* function)
{
    luab_Lantern_CCTableView_requireCells(L, table, function);
    return table;
}

/**
 * view:getContentSize(): a view (no copy) of the container's own size record, detached when the
 * container goes, so that it never reads a freed container. A view without container raises.
 */
void luab_Lantern_CCScrollView_pushContentSize(lua_State* L, const lantern::extension::CCScrollView* view);

#endif
