/*
 * Adds notices about single cells to the scroll notices. An implementer must supply
 * tableCellTouched and both inherited methods; the other handlers do nothing by default.
 */
#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWDELEGATE_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWDELEGATE_H

#include "extensions/GUI/CCScrollView/CCScrollViewDelegate.h"

NS_CC_EXT_BEGIN

class CCTableView;
class CCTableViewCell;

/** Told of taps, highlights and recycling of a table's cells. */
class CCTableViewDelegate : public CCScrollViewDelegate
{
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) { (void)table; (void)cell; }
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) { (void)table; (void)cell; }
    /* Called before the cell is reset, so its index can still be read. */
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) { (void)table; (void)cell; }
};

NS_CC_EXT_END

#endif
