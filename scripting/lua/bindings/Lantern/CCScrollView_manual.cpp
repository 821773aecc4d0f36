/*
 * Guards script calls on scroll and table views whose init has not run, and hands a script the
 * content size as a view into the container. The checks build on one another: the table check ends
 * in the touch check, which tests the container as well. A failed test ends in one shared Lua
 * error that names the script function being called.
 */
#include "scripting/lua/bindings/Lantern/CCScrollView_manual.h"

#include <string>

#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"

using lantern::CCArray;
using lantern::CCNode;
using lantern::CCObject;
using lantern::extension::CCArrayForObjectSorting;
using lantern::extension::CCScrollView;
using lantern::extension::CCTableView;

namespace {

// Reads the lists that only an init creates: member pointers named through a derived class reach
// the protected members of any view.
struct ScrollViewParts : CCScrollView
{
    static const CCArray* touches(const CCScrollView* view) { return view->*(&ScrollViewParts::m_pTouches); }
};

struct TableViewParts : CCTableView
{
    static const CCArrayForObjectSorting* cells(const CCTableView* table)
    {
        return table->*(&TableViewParts::m_pCellsUsed);
    }
};

void refuseUninitialised(lua_State* L, const char* function)
{
    const std::string message = std::string("view not initialised in function '") + function + "'";
    luab_error(L, message.c_str(), nullptr);
}

}  // namespace

void luab_Lantern_CCScrollView_requireContainer(lua_State* L, const CCScrollView* view, const char* function)
{
    if (!const_cast<CCScrollView*>(view)->getContainer())
        refuseUninitialised(L, function);
}

void luab_Lantern_CCScrollView_requireTouches(lua_State* L, const CCScrollView* view, const char* function)
{
    if (!ScrollViewParts::touches(view) || !const_cast<CCScrollView*>(view)->getContainer())
        refuseUninitialised(L, function);
}

void luab_Lantern_CCTableView_requireCells(lua_State* L, const CCTableView* table, const char* function)
{
    // The list of used cells stands for the table's cell lists as a whole; the parts shared with a
    // scroll view are tested after it.
    if (!TableViewParts::cells(table))
        refuseUninitialised(L, function);
    luab_Lantern_CCScrollView_requireTouches(L, table, function);
}

void luab_Lantern_CCScrollView_pushContentSize(lua_State* L, const CCScrollView* view)
{
    CCNode* container = const_cast<CCScrollView*>(view)->getContainer();
    if (!container)
        refuseUninitialised(L, "getContentSize");
    // The container needs its userdata for the view to be detached when it goes.
    luabfix_pushusertype_ccobject(L, static_cast<int>(container->objectId), &container->scriptId, container,
                                  "CCNode");
    // The caller gets one value, the size, so the container's userdata leaves the stack as soon as
    // it has been made.
    lua_pop(L, 1);
    luab_pushusertype(L, const_cast<void*>(static_cast<const void*>(&container->getContentSize())),
                      "const CCSize");
    // Ties the size at the top of the stack to the container as its owner, passed as the CCObject
    // base.
    luab_keepview(L, -1, static_cast<CCObject*>(container));
}
