#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_TABLEVIEWDATASOURCE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_TABLEVIEWDATASOURCE_H

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCScrollView/CCTableViewDataSource.h"

NS_CC_BEGIN

/**
 * Data source of a table view driven from Lua: the cell size comes from the table's kind 6
 * handler (height, then width), the cell from its kind 7 handler and the cell count from its
 * kind 8 handler. Without a handler, or with an answer of the wrong kind, the answer is a zero
 * size, no cell (logged, so that the table skips that index) or no cells.
 *
 * Stateless like LuaScrollViewDelegate, so one instance serves every table for the process.
 */
class LUA_TableViewDataSource : public CCObject, public extension::CCTableViewDataSource
{
public:
    static LUA_TableViewDataSource* shared();

    virtual CCSize tableCellSizeForIndex(extension::CCTableView* table, unsigned int idx) override;
    virtual extension::CCTableViewCell* tableCellAtIndex(extension::CCTableView* table, unsigned int idx) override;
    virtual unsigned int numberOfCellsInTableView(extension::CCTableView* table) override;
};

NS_CC_END

#endif
