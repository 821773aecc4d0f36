#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_TABLEVIEWDELEGATE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_TABLEVIEWDELEGATE_H

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCScrollView/CCTableViewDelegate.h"

NS_CC_BEGIN

/**
 * Delegate of a table view driven from Lua: scroll and zoom call the table's kind 0 and 1
 * handlers with the table, touch, highlight, unhighlight and recycle its kind 2 to 5 handlers
 * with the table and the cell, each only when the table holds one.
 *
 * Stateless like LuaScrollViewDelegate, so one instance serves every table for the process.
 */
class LUA_TableViewDelegate : public CCObject, public extension::CCTableViewDelegate
{
public:
    static LUA_TableViewDelegate* shared();

    virtual void scrollViewDidScroll(extension::CCScrollView* view) override;
    virtual void scrollViewDidZoom(extension::CCScrollView* view) override;
    virtual void tableCellTouched(extension::CCTableView* table, extension::CCTableViewCell* cell) override;
    virtual void tableCellHighlight(extension::CCTableView* table, extension::CCTableViewCell* cell) override;
    virtual void tableCellUnhighlight(extension::CCTableView* table, extension::CCTableViewCell* cell) override;
    virtual void tableCellWillRecycle(extension::CCTableView* table, extension::CCTableViewCell* cell) override;
};

NS_CC_END

#endif
