/*
 * Forwards a table view's scroll, zoom and cell events to the Lua handlers registered on that
 * table. The virtual methods only choose the event kind; two helpers decide whether a call is
 * made. No result array is passed, so whatever a handler returns is not used here.
 */
#include "scripting/lua/lantern_support/LUA_TableViewDelegate.h"

#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"

NS_CC_BEGIN

using extension::CCScrollView;
using extension::CCTableView;
using extension::CCTableViewCell;

namespace {

// Accepts a null cell, because scroll and zoom concern the table alone.
void callHandler(int kind, CCTableView* table, CCTableViewCell* cell)
{
    if (!table || table->getScriptHandler(kind) == 0)
        return;
    if (CCLuaEngine* engine = CCLuaEngine::defaultEngine())
        engine->executeTableViewEvent(kind, table, cell, nullptr);
}

// Cell events go through this extra check, so their handlers are not run without a cell.
void callCellHandler(int kind, CCTableView* table, CCTableViewCell* cell)
{
    if (cell)
        callHandler(kind, table, cell);
}

}  // namespace

LUA_TableViewDelegate* LUA_TableViewDelegate::shared()
{
    static LUA_TableViewDelegate* instance = new LUA_TableViewDelegate();
    return instance;
}

void LUA_TableViewDelegate::scrollViewDidScroll(CCScrollView* view)
{
    // The event delivers the base class; a view that is not a table casts to null, which
    // callHandler ignores.
    callHandler(CCTableView::kTableViewScroll, dynamic_cast<CCTableView*>(view), nullptr);
}

void LUA_TableViewDelegate::scrollViewDidZoom(CCScrollView* view)
{
    callHandler(CCTableView::kTableViewZoom, dynamic_cast<CCTableView*>(view), nullptr);
}

void LUA_TableViewDelegate::tableCellTouched(CCTableView* table, CCTableViewCell* cell)
{
    callCellHandler(CCTableView::kTableCellTouched, table, cell);
}

void LUA_TableViewDelegate::tableCellHighlight(CCTableView* table, CCTableViewCell* cell)
{
    callCellHandler(CCTableView::kTableCellHighLight, table, cell);
}

void LUA_TableViewDelegate::tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell)
{
    callCellHandler(CCTableView::kTableCellUnhighLight, table, cell);
}

void LUA_TableViewDelegate::tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell)
{
    callCellHandler(CCTableView::kTableCellWillRecycle, table, cell);
}

NS_CC_END
