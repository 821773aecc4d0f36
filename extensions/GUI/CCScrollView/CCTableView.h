#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEW_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEW_H

#include <set>
#include <vector>

#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCTableViewDataSource.h"
#include "extensions/GUI/CCScrollView/CCTableViewDelegate.h"

NS_CC_EXT_BEGIN

class CCArrayForObjectSorting;
class CCTableViewCell;

enum CCTableViewVerticalFillOrder
{
    kCCTableViewFillTopDown,
    kCCTableViewFillBottomUp
};

/** A scroll view showing cells along one axis; only the cells in view exist, and cells that
 *  leave the view wait in a bounded queue for the data source to take them back. */
class CCTableView : public CCScrollView, public CCScrollViewDelegate
{
public:
    enum TableViewScriptEventType
    {
        kTableViewScroll = 0,
        kTableViewZoom,
        kTableCellTouched,
        kTableCellHighLight,
        kTableCellUnhighLight,
        kTableCellWillRecycle,
        kTableCellSizeForIndex,
        kTableCellSizeAtIndex,
        kNumberOfCellsInTableView,
    };

    /** The most cells a table view lays out: a data source that answers more is held to it.
     *  Every reload asks the data source for each cell's size, so the limit bounds that work
     *  (a tenth of a second in an optimised build) as well as the n + 1 floats of positions. */
    static const unsigned int kMaxCells = 1u << 16;
    /** The queue of cells that left the view keeps at most kFreeCellScreens times the cells in
     *  view, and at least kMinFreeCells: a cell past that is released, not queued. */
    static constexpr unsigned int kFreeCellScreens = 3;
    static constexpr unsigned int kMinFreeCells = 32;

    CCTableView();
    virtual ~CCTableView();

    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container);
    bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
    void setDelegate(CCTableViewDelegate* pDelegate) { m_pTableViewDelegate = pDelegate; }
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() { return m_eVordering; }

    void updateCellAtIndex(unsigned int idx);
    void insertCellAtIndex(unsigned int idx);
    void removeCellAtIndex(unsigned int idx);
    void reloadData();
    CCTableViewCell* dequeueCell();
    CCTableViewCell* cellAtIndex(unsigned int idx);

    virtual void scrollViewDidScroll(CCScrollView* view) override;
    virtual void scrollViewDidZoom(CCScrollView* view) override;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    /** Forgets the handlers of every kind (0 to 8) and releases their ids. */
    void unregisterAllScriptHandler();

    void _updateContentSize();
    void _updateCellPositions();
    CCPoint _offsetFromIndex(unsigned int index);
    CCPoint __offsetFromIndex(unsigned int index);
    unsigned int _indexFromOffset(CCPoint offset);
    unsigned int __indexFromOffset(CCPoint offset);
    void _moveCellOutOfSight(CCTableViewCell* cell);
    void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
    void _addCellIfNecessary(CCTableViewCell* cell);

protected:
    /** The data source's count, at most kMaxCells; logs the cut when asked to. */
    unsigned int cellCount(bool logLimit = false);
    /** Whether idx names one of the data source's cells. */
    bool isCellIndex(unsigned int idx);
    /** _indexFromOffset and __indexFromOffset for a cell count already asked for. */
    unsigned int indexFromOffset(CCPoint offset, unsigned int cells);
    unsigned int indexInLayout(CCPoint offset, unsigned int cells);
    /** The used indices again from the cells in use, after cells were renumbered. */
    void rebuildIndices();
    /** Tells the delegate the cell is recycled and queues it, within the bound for that many
     *  cells in view. */
    void queueFreeCell(CCTableViewCell* cell, unsigned int inView);
    unsigned int freeCellBound(unsigned int inView);
    /** Resets the cell and takes it out of the container. */
    void takeOutOfView(CCTableViewCell* cell);
    /** Forgets the touched cell, telling the delegate it is no longer highlighted. */
    void unhighlightTouchedCell();

    CCWeakRef<CCTableViewCell> m_pTouchedCell;  // weak: the cells in use hold it
    CCTableViewVerticalFillOrder m_eVordering;
    std::set<unsigned int>* m_pIndices;
    std::vector<float> m_vCellsPositions;
    CCOwned<CCArrayForObjectSorting> m_pCellsUsed{this};
    CCOwned<CCArrayForObjectSorting> m_pCellsFreed{this};
    CCTableViewDataSource* m_pDataSource;  // weak: kept in the user object
    CCTableViewDelegate* m_pTableViewDelegate;  // weak: kept in the user object
    int m_eOldDirection;
    /** A reload is under way: a handler that reloads again is refused. */
    bool m_bReloading = false;
};

NS_CC_EXT_END

#endif
