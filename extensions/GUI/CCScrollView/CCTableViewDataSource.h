#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWDATASOURCE_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWDATASOURCE_H

#include "cocoa/CCGeometry.h"

NS_CC_EXT_BEGIN

class CCTableView;
class CCTableViewCell;

/** Says how many cells a table has, how large each is, and builds the cell for an index. */
class CCTableViewDataSource
{
public:
    virtual ~CCTableViewDataSource() {}
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual CCSize cellSizeForTable(CCTableView* table)
    {
        (void)table;
        return CCSizeZero;
    }
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

NS_CC_EXT_END

#endif
