/*
 * Lays cells out along one axis and keeps cells in use only around the visible range. A layout
 * pass stores each cell's start in m_vCellsPositions, and the content size is read from the last
 * entry, so _updateCellPositions runs before _updateContentSize. A scroll turns the view's edges
 * into a first and last index by binary search, recycles cells outside them and asks the data
 * source for the missing ones, which it may build from dequeueCell. The sorted array m_pCellsUsed
 * and the set m_pIndices have to describe the same cells. Touches find their cell through the same
 * search.
 */
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <algorithm>

#include "cocoa/CCObjectHold.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCScrollView/CCArrayForObjectSorting.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "support/CCScopedFlag.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

namespace {

// The same value that CCTableViewCell::reset() gives a free cell. No real index reaches it,
// because counts stop at kMaxCells (65536).
const unsigned int kInvalidIndex = ~0u;

}  // namespace

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size)
{
    return create(dataSource, size, nullptr);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container)
{
    CCTableView* table = ccCreateIfInit<CCTableView>([&](CCTableView* p) {
        p->initWithViewSize(size, container);
        return true;
    });
    // The data source arrives only after the init, so the first layout is made here. Positions
    // come first because the content size is read from their last entry.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container)
{
    if (!CCScrollView::initWithViewSize(size, container))
    {
        return false;
    }
    // Frees the set of an earlier init, if there was one; the constructor's null makes the first
    // delete harmless.
    delete m_pIndices;
    // New arrays close no ring.
    const char* const setter = "CCTableView::initWithViewSize";
    m_pCellsUsed.adopt(this, new CCArrayForObjectSorting(), setter);
    m_pCellsFreed.adopt(this, new CCArrayForObjectSorting(), setter);
    m_pIndices = new std::set<unsigned int>();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // The base class reports scrolling to the table itself, which then recycles cells and passes
    // the notice on to m_pTableViewDelegate. The call is qualified because the table's own
    // setDelegate hides the base method and sets the user's delegate instead.
    CCScrollView::setDelegate(this);
    return true;
}

CCTableView::CCTableView()
: m_eVordering(kCCTableViewFillBottomUp)
, m_pIndices(nullptr)
, m_pDataSource(nullptr)
, m_pTableViewDelegate(nullptr)
, m_eOldDirection(kCCScrollViewDirectionNone)
{
}

CCTableView::~CCTableView()
{
    delete m_pIndices;
    m_pIndices = nullptr;
    unregisterAllScriptHandler();
}

unsigned int CCTableView::cellCount(bool logLimit)
{
    // Without a data source the table counts as empty, which keeps the layout and scroll code from
    // calling through a null pointer.
    const unsigned int count = m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0;
    if (count <= kMaxCells)
    {
        return count;
    }
    // Only the layout pass asks for the log, so a scroll or a touch does not repeat the message.
    if (logLimit)
    {
        CCLog("lantern: CCTableView: %u cells are above the limit of %u; showing %u", count, kMaxCells, kMaxCells);
    }
    return kMaxCells;
}

// Asks the data source for its present count. A true result also means that a data source is set,
// and the callers use m_pDataSource on the strength of that.
bool CCTableView::isCellIndex(unsigned int idx)
{
    return idx != kInvalidIndex && idx < cellCount();
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder fillOrder)
{
    if (m_eVordering != fillOrder)
    {
        m_eVordering = fillOrder;
        // Positions of cells in use depend on the fill order, so they must be rebuilt. With no
        // cell in use there is nothing to move.
        if (m_pCellsUsed->count() > 0)
        {
            reloadData();
        }
    }
}

void CCTableView::reloadData()
{
    // The data source's handlers run inside: one that reloads again would recurse without end.
    CCAssertOrReturn(!m_bReloading, "CCTableView: reloadData is refused while the table reloads");
    CCScopedFlag reloading(m_bReloading);
    // Forgetting the old direction makes _updateContentSize set the scroll offset afresh, so a
    // reload returns the table to its starting offset.
    m_eOldDirection = kCCScrollViewDirectionNone;
    // The cells in use are taken out first: a recycle handler may change the table.
    m_pCellsUsed->retain();
    // Holds the old array through the loop, since the next line replaces the member that owned it.
    CCScopedRef<CCArrayForObjectSorting> used(m_pCellsUsed.get());
    m_pCellsUsed.adopt(this, new CCArrayForObjectSorting(), "CCTableView::reloadData");
    m_pIndices->clear();
    // The bound of the free queue needs the number of cells that were in view; m_pCellsUsed is
    // already the new, empty array.
    const unsigned int inView = used->count();
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(used.get(), pObj)
    {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(pObj);
        queueFreeCell(cell, inView);
        takeOutOfView(cell);
    }
    used.reset();

    _updateCellPositions();
    _updateContentSize();
    if (cellCount() > 0)
    {
        scrollViewDidScroll(this);
    }
}

// Returns null for a cell that is not in use, even when the index is valid. The set answers that
// without searching the array.
CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx)
{
    if (m_pIndices->find(idx) == m_pIndices->end())
    {
        return nullptr;
    }
    return dynamic_cast<CCTableViewCell*>(m_pCellsUsed->objectWithObjectID(idx));
}

void CCTableView::updateCellAtIndex(unsigned int idx)
{
    if (!isCellIndex(idx))
    {
        return;
    }
    // The old cell is recycled before the data source is asked, so dequeueCell can hand it out
    // again for this index.
    if (CCTableViewCell* cell = cellAtIndex(idx))
    {
        _moveCellOutOfSight(cell);
    }
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    // A null cell leaves the index out of m_pIndices, so the next scroll that covers it asks
    // again.
    if (!cell)
    {
        return;
    }
    // The index must be set before the cell is added: both the sorted insert and the set read it
    // from the cell.
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

void CCTableView::rebuildIndices()
{
    m_pIndices->clear();
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pCellsUsed, pObj)
    {
        m_pIndices->insert(static_cast<CCTableViewCell*>(pObj)->getIdx());
    }
}

// The data source must already count the new cell, because the index is checked against its
// present count. With cells 3, 4 and 5 in use, an insert at 4 renumbers them to 3, 5 and 6 and
// then adds the new cell as 4.
void CCTableView::insertCellAtIndex(unsigned int idx)
{
    if (!isCellIndex(idx))
    {
        return;
    }
    // Every cell in use at or after the index moves one place on, with its index in the set.
    bool renumbered = false;
    // Raising every later index by one keeps their relative order, so the array stays sorted
    // without moving entries.
    for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i)
    {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i));
        if (cell->getIdx() >= idx)
        {
            _setIndexForCell(cell->getIdx() + 1, cell);
            renumbered = true;
        }
    }
    // The set still holds the old numbers, and the new cell's index is added to it afterwards.
    if (renumbered)
    {
        rebuildIndices();
    }

    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    if (cell)
    {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    }
    _updateCellPositions();
    _updateContentSize();
}

// Acts only on a cell in use; for any other index it returns without a change. With 3, 4, 5 and 6
// in use, removing 4 leaves 3, 5 and 6, which are renumbered to 3, 4 and 5.
void CCTableView::removeCellAtIndex(unsigned int idx)
{
    if (!isCellIndex(idx))
    {
        return;
    }
    CCTableViewCell* cell = cellAtIndex(idx);
    if (!cell)
    {
        return;
    }
    // Taken before the removal: afterwards this place holds the first cell behind the removed one,
    // so the loop below runs from the end of the array down to it.
    const unsigned int newIdx = m_pCellsUsed->indexOfSortedObject(cell);
    _moveCellOutOfSight(cell);
    _updateCellPositions();
    for (unsigned int i = m_pCellsUsed->count(); i > newIdx; --i)
    {
        CCTableViewCell* later = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i - 1));
        _setIndexForCell(later->getIdx() - 1, later);
    }
    rebuildIndices();
}

// Hands out the cell that has waited longest, or null when none waits. The caller does not own the
// result and has to retain it, or add it to a parent, to keep it.
CCTableViewCell* CCTableView::dequeueCell()
{
    if (m_pCellsFreed->count() == 0)
    {
        return nullptr;
    }
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    // The queue may hold the last reference, so the cell is retained before it is removed and the
    // reference is then left to the autorelease pool.
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

void CCTableView::_addCellIfNecessary(CCTableViewCell* cell)
{
    // The data source may return a cell that is already in the container, and a node must not be
    // added to a parent twice.
    if (cell->getParent() != getContainer())
    {
        getContainer()->addChild(cell);
    }
    m_pCellsUsed->insertSortedObject(cell);
    m_pIndices->insert(cell->getIdx());
}

void CCTableView::_updateContentSize()
{
    CCSize size = CCSizeZero;
    const unsigned int cellsCount = cellCount();
    if (cellsCount > 0 && !m_vCellsPositions.empty())
    {
        // The last position is the end of the last cell, which is the length of all cells
        // together.
        const float maxPosition = m_vCellsPositions.back();
        if (getDirection() == kCCScrollViewDirectionHorizontal)
        {
            size = CCSize(maxPosition, m_tViewSize.height);
        }
        else
        {
            size = CCSize(m_tViewSize.width, maxPosition);
        }
    }
    setContentSize(size);

    // The offset is set only when the direction differs from the last one laid out, so an insert
    // keeps the place the user scrolled to.
    if (m_eOldDirection != m_eDirection)
    {
        if (m_eDirection == kCCScrollViewDirectionHorizontal)
        {
            setContentOffset(CCPoint(0.0f, 0.0f));
        }
        else
        {
            setContentOffset(CCPoint(0.0f, minContainerOffset().y));
        }
        m_eOldDirection = m_eDirection;
    }
}

// Bottom-up positions serve as they are; top-down ones are mirrored in the container's height.
// With heights 10, 20 and 30 the content is 60 high: cell 0 lands at 60 - 0 - 10 = 50 and cell 2
// at 60 - 30 - 30 = 0. The content size must therefore be up to date.
CCPoint CCTableView::_offsetFromIndex(unsigned int index)
{
    CCPoint offset = __offsetFromIndex(index);
    if (m_eVordering == kCCTableViewFillTopDown)
    {
        const CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, index);
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

CCPoint CCTableView::__offsetFromIndex(unsigned int index)
{
    // The positions hold the cells of the last layout; a count that changed since then must
    // not read past them.
    if (index >= m_vCellsPositions.size())
    {
        return CCPoint(0.0f, 0.0f);
    }
    if (getDirection() == kCCScrollViewDirectionHorizontal)
    {
        return CCPoint(m_vCellsPositions[index], 0.0f);
    }
    return CCPoint(0.0f, m_vCellsPositions[index]);
}

unsigned int CCTableView::_indexFromOffset(CCPoint offset)
{
    return indexFromOffset(offset, cellCount());
}

unsigned int CCTableView::__indexFromOffset(CCPoint offset)
{
    return indexInLayout(offset, cellCount());
}

// Mirrors y for the top-down order before searching: in content 60 high, y 55 becomes 5 and falls
// in the first cell.
unsigned int CCTableView::indexFromOffset(CCPoint offset, unsigned int cells)
{
    const int maxIdx = static_cast<int>(cells) - 1;
    if (m_eVordering == kCCTableViewFillTopDown)
    {
        offset.y = getContainer()->getContentSize().height - offset.y;
    }
    const unsigned int index = indexInLayout(offset, cells);
    if (index != kInvalidIndex)
    {
        // With no cells the search still answers 0 while maxIdx is -1, so this turns the answer
        // into kInvalidIndex.
        if (static_cast<int>(index) > maxIdx)
        {
            return kInvalidIndex;
        }
    }
    return index;
}

// Binary search for the cell whose start and end enclose the offset, both ends included. With
// positions 0, 10, 30 and 60, an offset of 25 gives 1, -5 gives 0 and 70 gives kInvalidIndex. On a
// shared edge the cell probed first wins.
unsigned int CCTableView::indexInLayout(CCPoint offset, unsigned int cells)
{
    const float search = getDirection() == kCCScrollViewDirectionHorizontal ? offset.x : offset.y;
    // Search only the cells that the positions describe.
    long long count = static_cast<long long>(cells);
    // There is one more position than there are cells, and index + 1 is read below. The arithmetic
    // is signed so that an empty layout gives -1 and skips the loop.
    const long long laidOut = static_cast<long long>(m_vCellsPositions.size()) - 1;
    if (count > laidOut)
    {
        count = laidOut;
    }
    long long low = 0;
    long long high = count - 1;
    while (high >= low)
    {
        const long long index = low + (high - low) / 2;
        const float cellStart = m_vCellsPositions[static_cast<size_t>(index)];
        const float cellEnd = m_vCellsPositions[static_cast<size_t>(index + 1)];
        if (search >= cellStart && search <= cellEnd)
        {
            return static_cast<unsigned int>(index);
        }
        else if (search < cellStart)
        {
            high = index - 1;
        }
        else
        {
            low = index + 1;
        }
    }
    // low is still 0 when the offset lies before the first cell or there is nothing to search;
    // otherwise it lies past the last cell.
    return low <= 0 ? 0 : kInvalidIndex;
}

// With 20 cells in view the bound is 60; with 5 it is 32, because the minimum exceeds 15.
unsigned int CCTableView::freeCellBound(unsigned int inView)
{
    return std::max(kMinFreeCells, kFreeCellScreens * inView);
}

void CCTableView::queueFreeCell(CCTableViewCell* cell, unsigned int inView)
{
    // The delegate is told before the cell is reset, so its handler can still read the index, and
    // also when the cell will not be queued.
    if (m_pTableViewDelegate)
    {
        m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // Past the bound the cell is not queued: it goes with its last reference.
    if (m_pCellsFreed->count() < freeCellBound(inView))
    {
        m_pCellsFreed->addObject(cell);
    }
}

void CCTableView::takeOutOfView(CCTableViewCell* cell)
{
    // Callers take the cell out of the array and the set first, because the index is lost here.
    cell->reset();
    if (cell->getParent() == getContainer())
    {
        getContainer()->removeChild(cell, true);
    }
}

void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell)
{
    // The freed queue (or, past its bound, this hold) keeps the cell while the used array lets
    // it go.
    CCObjectHold hold(cell);
    queueFreeCell(cell, m_pCellsUsed->count());
    m_pCellsUsed->removeSortedObject(cell);
    // Must come before takeOutOfView, which overwrites the index that is erased here.
    m_pIndices->erase(cell->getIdx());
    takeOutOfView(cell);
}

void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell)
{
    // With the anchor at the corner, the position is the cell's lower left corner, which is what
    // the offsets describe.
    cell->setAnchorPoint(CCPoint(0.0f, 0.0f));
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

// Stores the running start of each cell and, one past the last, the total length: sizes 10, 20 and
// 30 give 0, 10, 30 and 60. Each cell's size is asked from the data source on every pass.
void CCTableView::_updateCellPositions()
{
    const unsigned int cellsCount = cellCount(true);
    m_vCellsPositions.resize(cellsCount + 1, 0.0f);
    if (cellsCount > 0)
    {
        float currentPos = 0.0f;
        for (unsigned int i = 0; i < cellsCount; i++)
        {
            m_vCellsPositions[i] = currentPos;
            const CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, i);
            currentPos += getDirection() == kCCScrollViewDirectionHorizontal ? cellSize.width : cellSize.height;
        }
        m_vCellsPositions[cellsCount] = currentPos;
    }
}

void CCTableView::scrollViewDidScroll(CCScrollView*)
{
    const unsigned int uCountOfItems = cellCount();
    if (uCountOfItems == 0)
    {
        return;
    }
    if (m_pTableViewDelegate)
    {
        m_pTableViewDelegate->scrollViewDidScroll(this);
    }

    // The delegate may change the count: both ends of the range are looked up with the count
    // after it, asked once.
    const unsigned int cells = cellCount();
    // The negated content offset is the corner of the view in container coordinates. The view size
    // is divided by the scale because a view 200 high shows only 100 units of a container scaled
    // by 2.
    CCPoint offset = getContentOffset() * -1;
    const float viewHeight = m_tViewSize.height / getContainer()->getScaleY();
    // Top-down numbering starts at the upper edge. With 20 cells 50 high, a view 200 high and
    // offset.y 520, the upper edge 720 mirrors to 280, which is cell 5, and the lower edge 520
    // mirrors to 480, which is cell 9.
    if (m_eVordering == kCCTableViewFillTopDown)
    {
        offset.y = offset.y + viewHeight;
    }
    unsigned int startIdx = indexFromOffset(offset, cells);
    if (startIdx == kInvalidIndex)
    {
        startIdx = uCountOfItems - 1;
    }

    if (m_eVordering == kCCTableViewFillTopDown)
    {
        offset.y -= viewHeight;
    }
    else
    {
        offset.y += viewHeight;
    }
    offset.x += m_tViewSize.width / getContainer()->getScaleX();

    unsigned int endIdx = indexFromOffset(offset, cells);
    // A view that reaches past the last cell ends at a real index; with kInvalidIndex the fill
    // loop below would have no end.
    if (endIdx == kInvalidIndex)
    {
        endIdx = uCountOfItems - 1;
    }

    // The array is sorted, so cells before the range sit at the front and cells after it at the
    // back; each loop stops at the first cell it may keep. Recycling before filling lets the data
    // source reuse these cells at once.
    while (m_pCellsUsed->count() > 0)
    {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (cell->getIdx() >= startIdx)
        {
            break;
        }
        _moveCellOutOfSight(cell);
    }
    while (m_pCellsUsed->count() > 0)
    {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        const unsigned int idx = cell->getIdx();
        if (!(idx <= uCountOfItems - 1 && idx > endIdx))
        {
            break;
        }
        _moveCellOutOfSight(cell);
    }

    for (unsigned int i = startIdx; i <= endIdx; i++)
    {
        if (m_pIndices->find(i) == m_pIndices->end())
        {
            updateCellAtIndex(i);
        }
    }
}

void CCTableView::scrollViewDidZoom(CCScrollView*)
{
}

void CCTableView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    if (!isVisible())
    {
        return;
    }
    if (CCTableViewCell* cell = m_pTouchedCell.get())
    {
        // Cleared before the handlers run, so the touch is finished whatever they do to the table.
        m_pTouchedCell = nullptr;
        CCRect bb = boundingBox();
        if (getParent())
        {
            // The bounding box is in the parent's space, while the touch location is in world
            // space.
            bb.origin = getParent()->convertToWorldSpace(bb.origin);
        }
        if (bb.containsPoint(pTouch->getLocation()) && m_pTableViewDelegate)
        {
            // The handlers may reload the table, which lets the cell go.
            CCObjectHold hold(cell);
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            m_pTableViewDelegate->tableCellTouched(this, cell);
        }
    }
    CCScrollView::ccTouchEnded(pTouch, pEvent);
}

bool CCTableView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    if (!isVisible())
    {
        return false;
    }
    const bool touchResult = CCScrollView::ccTouchBegan(pTouch, pEvent);
    // Only a single finger can pick a cell; a further one drops the highlight.
    if (m_pTouches->count() == 1)
    {
        const CCPoint point = getContainer()->convertTouchToNodeSpace(pTouch);
        const unsigned int index = _indexFromOffset(point);
        CCTableViewCell* cell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        m_pTouchedCell = cell;
        if (cell && m_pTableViewDelegate)
        {
            m_pTableViewDelegate->tableCellHighlight(this, cell);
        }
    }
    else
    {
        unhighlightTouchedCell();
    }
    return touchResult;
}

void CCTableView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CCScrollView::ccTouchMoved(pTouch, pEvent);
    // Once the touch counts as a drag the cell is forgotten, so lifting the finger no longer
    // reports a tap.
    if (isTouchMoved())
    {
        unhighlightTouchedCell();
    }
}

void CCTableView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CCScrollView::ccTouchCancelled(pTouch, pEvent);
    unhighlightTouchedCell();
}

void CCTableView::unhighlightTouchedCell()
{
    CCTableViewCell* cell = m_pTouchedCell.get();
    // Forgotten before the delegate is told, so repeated moves send the notice only once.
    m_pTouchedCell = nullptr;
    if (cell && m_pTableViewDelegate)
    {
        m_pTableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

void CCTableView::unregisterAllScriptHandler()
{
    // Relies on the enum running without gaps from 0 to 8; a new kind has to stay between these
    // two names.
    for (int kind = kTableViewScroll; kind <= kNumberOfCellsInTableView; ++kind)
    {
        unregisterScriptHandler(kind);
    }
}

NS_CC_EXT_END
