/*
 * Connects scroll and table views to shared Lua delegates and a shared data source, and stores
 * script handlers by event kind. The user object of a view refers to these helpers: a scroll view
 * has the delegate itself there, a table has a dictionary with one key for the delegate and one
 * for the data source. Registering a handler installs the delegate if the view has none and then
 * stores the function. Creating a table supplies the data source first, since loading the cells
 * depends on it.
 */
#include "scripting/lua/bindings/Lantern_extension_manual.h"

#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "scripting/lua/lantern_support/LUA_TableViewDataSource.h"
#include "scripting/lua/lantern_support/LUA_TableViewDelegate.h"
#include "scripting/lua/lantern_support/LuaScrollViewDelegate.h"
#include "scripting/lua/bindings/Lantern_manual.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

using lantern::CCDictionary;
using lantern::CCNode;
using lantern::CCObject;
using lantern::CCSize;
using lantern::LUA_TableViewDataSource;
using lantern::LUA_TableViewDelegate;
using lantern::LuaScrollViewDelegate;
using lantern::extension::CCScrollView;
using lantern::extension::CCTableView;
using lantern::extension::CCTableViewCell;

namespace {

// The two entries of a table's user dictionary; separate keys let the data source and the delegate
// be set in either order without replacing each other.
const char kDataSourceKey[] = "TableViewDataSource";
const char kDelegateKey[] = "TableViewDelegate";

// The script id is passed by address, so the push can update it in the object as well as read it.
void pushObject(lua_State* L, CCObject* object, const char* type)
{
    luabfix_pushusertype_ccobject(L, static_cast<int>(object->objectId), &object->scriptId, object, type);
}

/** view, handler function, kind and nothing more; the view, refused when null. */
template <class T>
T* handlerArguments(lua_State* L, const char* type)
{
    luab_CheckError err;
    // Nil has a test of its own, so that a missing handler is refused like a wrong type. The code
    // after this block takes the three arguments as checked and relies on luab_functionerror not
    // returning.
    if (!(luab_isusertype(L, 1, type, 0, &err) && !luab_isvaluenil(L, 2, &err) &&
          luabfix_isfunction(L, 2, "LUA_FUNCTION", 0, &err) && luab_isnumber(L, 3, 0, &err) &&
          luab_isnoobj(L, 4, &err)))
        luab_functionerror(L, "registerScriptHandler", &err);
    return luab_liveself<T>(L, "registerScriptHandler");
}

/** Stores the handler at argument 2 for the kind at argument 3. */
void registerHandler(lua_State* L, CCScrollView* view)
{
    const int kind = luab_num_int(luab_tonumber(L, 3, 0));
    // The view receives a reference number for the Lua function, filed under the kind.
    view->registerScriptHandler(luabfix_ref_function(L, 2, 0), kind);
}

/**
 * The dictionary that holds a table's delegate and data source, made its user object when it
 * has none; null (logged) when a script gave the table a user object of another kind, which the
 * table functions then leave alone.
 */
CCDictionary* tableObjects(CCTableView* table, const char* function)
{
    // For example, a table whose user object is a node gets a log line from setDataSource and
    // keeps both its node and its present data source.
    CCObject* user = table->getUserObject();
    if (!user)
    {
        CCDictionary* objects = CCDictionary::create();
        table->setUserObject(objects);
        return objects;
    }
    CCDictionary* objects = dynamic_cast<CCDictionary*>(user);
    if (!objects)
        lantern::CCLog("CCTableView.%s: the table's user object is not a CCDictionary; nothing is done", function);
    return objects;
}

/** setDelegate of both views: the Lua delegate comes with registerScriptHandler, so a call does nothing. */
int luab_Lantern_setDelegate(lua_State*)
{
    return 0;
}

int luab_Lantern_CCScrollView_registerScriptHandler(lua_State* L)
{
    CCScrollView* view = handlerArguments<CCScrollView>(L, "CCScrollView");
    // A delegate that is already set stays in place, so a second call for another kind just adds
    // its handler.
    if (!view->getDelegate())
    {
        LuaScrollViewDelegate* delegate = LuaScrollViewDelegate::shared();
        view->setUserObject(delegate);
        view->setDelegate(delegate);
    }
    registerHandler(L, view);
    return 0;
}

int luab_Lantern_CCTableView_registerScriptHandler(lua_State* L)
{
    CCTableView* table = handlerArguments<CCTableView>(L, "CCTableView");
    if (!table->getDelegate())
    {
        CCDictionary* objects = tableObjects(table, "registerScriptHandler");
        // Leaves before registerHandler, so that no reference to the Lua function is taken when
        // the delegate cannot be installed.
        if (!objects)
            return 0;
        LUA_TableViewDelegate* delegate = LUA_TableViewDelegate::shared();
        objects->setObject(delegate, kDelegateKey);
        table->setDelegate(delegate);
    }
    registerHandler(L, table);
    return 0;
}

int luab_Lantern_CCTableView_setDataSource(lua_State* L)
{
    CCTableView* table = luab_selfonly<CCTableView>(L, "CCTableView", "setDataSource");
    CCDictionary* objects = tableObjects(table, "setDataSource");
    if (!objects)
        return 0;
    LUA_TableViewDataSource* source = LUA_TableViewDataSource::shared();
    objects->setObject(source, kDataSourceKey);
    table->setDataSource(source);
    return 0;
}

/** The table of create's size and container, pushed; nothing when the engine makes none. */
int createTable(lua_State* L, const CCSize& size, CCNode* container)
{
    // The source goes into create, so it is in place when reloadData asks for the cells. When
    // create gives null, the script receives no result.
    LUA_TableViewDataSource* source = LUA_TableViewDataSource::shared();
    CCTableView* table = CCTableView::create(source, size, container);
    if (!table)
        return 0;
    table->reloadData();
    // Builds the same layout as tableObjects, so a later registerScriptHandler finds a dictionary
    // and adds the delegate to it. The table was just made here, so no script can have given it a
    // user object yet.
    CCDictionary* objects = CCDictionary::create();
    objects->setObject(source, kDataSourceKey);
    table->setUserObject(objects);
    pushObject(L, table, "CCTableView");
    return 1;
}

const CCSize* sizeArgument(lua_State* L)
{
    const CCSize* size = static_cast<const CCSize*>(luab_tousertype(L, 2, nullptr));
    // A value can pass the type check and still hold a null pointer; the callers dereference the
    // result, so null has to raise here.
    if (!size)
        luab_valueerror(L, 2, "create");
    return size;
}

int luab_Lantern_CCTableView_create00(lua_State* L)
{
    luab_CheckError err;
    // This is the last form tried for create, so arguments that do not fit end in the Lua error.
    if (luab_isusertable(L, 1, "CCTableView", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isusertype(L, 2, "CCSize", 0, &err) && luab_isnoobj(L, 3, &err))
        return createTable(L, *sizeArgument(L), nullptr);
    luab_functionerror(L, "create", &err);
    return 0;
}

int luab_Lantern_CCTableView_create01(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, "CCTableView", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isusertype(L, 2, "CCSize", 0, &err) && luab_isusertype(L, 3, "CCNode", 0, &err) &&
        luab_isnoobj(L, 4, &err))
        return createTable(L, *sizeArgument(L), luab_objectat<CCNode>(L, 3));
    // The stack is unchanged, so the form without a container checks the same arguments again from
    // the start. A call with just a size lands there, and a call that fits neither form gets its
    // error text from there.
    return luab_Lantern_CCTableView_create00(L);
}

int luab_Lantern_CCTableViewCell_new(lua_State* L)
{
    luab_CheckError err;
    if (!(luab_isusertable(L, 1, "CCTableViewCell", 0, &err) && luab_isnoobj(L, 2, &err)))
        luab_functionerror(L, "new", &err);
    CCTableViewCell* cell = new CCTableViewCell();
    // Hands the reference that new created to the pool, so the cell goes when the pool drains
    // unless a table or another owner has retained it.
    cell->autorelease();
    pushObject(L, cell, "CCTableViewCell");
    return 1;
}

}  // namespace

int register_all_lantern_extension_manual(lua_State* L)
{
    // The null pair ends the list; the loop in luab_Lantern_extendClass has no other way to find
    // its end.
    const luaL_Reg scrollView[] = {{"setDelegate", luab_Lantern_setDelegate},
                                   {"registerScriptHandler", luab_Lantern_CCScrollView_registerScriptHandler},
                                   {nullptr, nullptr}};
    luab_Lantern_extendClass(L, "CCScrollView", scrollView);
    // create is registered twice: the form with a container wins and falls back to the other.
    const luaL_Reg tableView[] = {{"setDelegate", luab_Lantern_setDelegate},
                                  {"setDataSource", luab_Lantern_CCTableView_setDataSource},
                                  {"create", luab_Lantern_CCTableView_create00},
                                  {"create", luab_Lantern_CCTableView_create01},
                                  {"registerScriptHandler", luab_Lantern_CCTableView_registerScriptHandler},
                                  {nullptr, nullptr}};
    luab_Lantern_extendClass(L, "CCTableView", tableView);
    const luaL_Reg cell[] = {{"new", luab_Lantern_CCTableViewCell_new}, {nullptr, nullptr}};
    luab_Lantern_extendClass(L, "CCTableViewCell", cell);
    return 0;
}
