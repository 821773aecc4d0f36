/*
 * Holds menu items in a window-sized layer, follows one touch at a time across them and arranges
 * them in lines or grids. The factories all end in initWithArray, which sets up touch handling and
 * adds the items. A touch that begins on a usable item moves the state from waiting to tracking;
 * moving it shifts the selection, and its end activates the selected item and returns the state to
 * waiting. The layout methods place the children present at the time of the call, so they have to
 * be called again after items are added or resized.
 */
#include "menu_nodes/CCMenu.h"

#include <climits>
#include <cstdio>
#include <cstdarg>
#include <vector>

#include "CCDirector.h"
#include "actions/ActionHelpers.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCInteger.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

namespace {

const float kDefaultPadding = 5;
const char* const kOnlyItems = "Menu only supports MenuItem objects as children";

/** The larger of a whole size and a float one, cut to a whole number; NaN and smaller values
 *  leave it as it is. */
unsigned int largerWhole(unsigned int current, float value)
{
    if (!(value > static_cast<float>(current)))
    {
        return current;
    }
    // UINT_MAX as a float rounds up to 2^32, so >= catches all values the cast could not hold.
    // With a current size of 20, 31.7 gives 31.
    return value >= static_cast<float>(UINT_MAX) ? UINT_MAX : static_cast<unsigned int>(value);
}

/** A float cut toward zero to an int; values no int holds give its nearest limit, NaN 0. */
int truncatedInt(float value)
{
    // NaN is the only value that does not equal itself.
    if (!(value == value))
    {
        return 0;
    }
    if (value >= static_cast<float>(INT_MAX))
    {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN))
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

/** The counts of a layout array; anything but an integer counts as 0. */
std::vector<unsigned int> countsOf(CCArray* array)
{
    std::vector<unsigned int> counts;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(array, pObj)
    {
        CCInteger* value = dynamic_cast<CCInteger*>(pObj);
        // A negative count wraps to a huge one, which the items cannot fill, so countsFit rejects
        // a line of that kind.
        counts.push_back(value ? static_cast<unsigned int>(value->getValue()) : 0u);
    }
    return counts;
}

/** Whether the counts take the children in order, each line with a count above 0 and the last
 *  line full. Reported otherwise. */
bool countsFit(const std::vector<unsigned int>& counts, unsigned int children, const char* layout)
{
    // Counts {2, 3} take 5 items exactly. With 4, the second line ends at 2 of 3 and fails; a 6th
    // would need a third count. Counts left over after the last item are ignored.
    size_t line = 0;
    unsigned int placed = 0;
    bool fits = true;
    for (unsigned int i = 0; i < children && fits; ++i)
    {
        fits = line < counts.size() && counts[line] != 0;
        if (fits && ++placed >= counts[line])
        {
            placed = 0;
            ++line;
        }
    }
    fits = fits && placed == 0;
    if (!fits)
    {
        char text[160];
        std::snprintf(text, sizeof text, "CCMenu: %s: the counts do not match the %u items; nothing is moved", layout,
                      children);
        ccAssertFailed(text);
    }
    return fits;
}

}  // namespace

// Touches are refused until initWithArray enables the menu.
CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting) {}

CCMenu::~CCMenu() {}

CCMenu* CCMenu::create()
{
    return CCMenu::createWithArray(nullptr);
}

// The argument list has to end with a null pointer, because createWithItems reads on until it
// meets one.
CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    CCMenu* pRet = CCMenu::createWithItems(item, args);
    va_end(args);
    return pRet;
}

CCMenu* CCMenu::createWithItems(CCMenuItem* firstItem, va_list args)
{
    CCArray* pArray = nullptr;
    // With a null first item the other arguments are not read, and the menu starts empty.
    if (firstItem)
    {
        pArray = CCArray::create(firstItem, nullptr);
        CCMenuItem* i = va_arg(args, CCMenuItem*);
        while (i)
        {
            pArray->addObject(i);
            i = va_arg(args, CCMenuItem*);
        }
    }
    return CCMenu::createWithArray(pArray);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item)
{
    return CCMenu::create(item, nullptr);
}

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems)
{
    return ccCreateIfInit<CCMenu>([&](CCMenu* pRet) { return pRet->initWithArray(pArrayOfItems); });
}

bool CCMenu::init()
{
    return initWithArray(nullptr);
}

bool CCMenu::initWithArray(CCArray* pArrayOfItems)
{
    if (!CCLayer::init())
    {
        return false;
    }
    // In this mode ccTouchBegan gets a single touch, and its result decides whether the moves and
    // the end of that touch follow.
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    // The menu decides per touch whether it keeps it.
    setTouchSwallowEnabled(false);
    m_bEnabled = true;

    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    // Makes the window centre the origin for the items, so a child at (0, 0) is centred. The line
    // layouts count on this.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(s);
    setPosition(CCPoint(s.width / 2, s.height / 2));

    int z = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArrayOfItems, pObj)
    {
        // Rising z values keep the children in the array's order, which the layouts and the touch
        // search follow.
        addChild(static_cast<CCNode*>(pObj), z++);
    }

    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(dynamic_cast<CCMenuItem*>(child) != nullptr, kOnlyItems);
    CCLayer::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    CCAssertOrReturn(dynamic_cast<CCMenuItem*>(child) != nullptr, kOnlyItems);
    // Forgets the item first, so a later move or end of the touch does not reach it. The state
    // stays tracking, and the same touch can still pick another item.
    if (m_pSelectedItem.get() == child)
    {
        m_pSelectedItem = nullptr;
    }
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::onExit()
{
    // Leaving during a touch has to reset the state here, since ccTouchBegan accepts touches only
    // while waiting and the menu would otherwise stay deaf after coming back.
    if (m_eState == kCCMenuStateTrackingTouch)
    {
        if (CCMenuItem* item = m_pSelectedItem.get())
        {
            m_pSelectedItem = nullptr;
            item->unselected();
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayer::onExit();
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    const CCPoint touchLocation = touch->getLocation();
    CCObject* pObj = nullptr;
    // The search stops at the first hit, so of two overlapping items the one earlier in the child
    // list gets the touch.
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(pObj);
        if (item && item->isVisible() && item->isEnabled())
        {
            // The test is made in the item's own space, which accounts for its position, scale and
            // rotation. The rectangle's origin is therefore zeroed, as local is already measured
            // from the item's corner.
            const CCPoint local = item->convertToNodeSpace(touchLocation);
            CCRect r = item->rect();
            r.origin = CCPointZero;
            if (r.containsPoint(local))
            {
                return item;
            }
        }
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    // A second touch during tracking is refused, so one selection is followed at a time.
    bool take = m_eState == kCCMenuStateWaiting && m_bVisible && m_bEnabled;
    // A visible menu under a hidden ancestor is not on screen, so the whole parent chain is
    // checked.
    for (CCNode* c = m_pParent; take && c; c = c->getParent())
    {
        take = c->isVisible();
    }
    if (take)
    {
        m_pSelectedItem = itemForTouch(touch);
        take = m_pSelectedItem.get() != nullptr;
    }
    // Set for each touch, so one that misses the items still passes to the handlers behind the
    // menu.
    setTouchSwallowEnabled(take);
    if (take)
    {
        m_eState = kCCMenuStateTrackingTouch;
        m_pSelectedItem->selected();
    }
    return take;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    CCAssertOrReturn(m_eState == kCCMenuStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    CCMenuItem* currentItem = itemForTouch(touch);
    CCMenuItem* former = m_pSelectedItem.get();
    // Either side can be null: sliding off an item into a gap unselects it, and sliding on to
    // another selects that one, all within the same touch.
    if (currentItem != former)
    {
        m_pSelectedItem = currentItem;
        if (former)
        {
            former->unselected();
        }
        if (CCMenuItem* item = m_pSelectedItem.get())
        {
            item->selected();
        }
    }
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    CCAssertOrReturn(m_eState == kCCMenuStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    // The item's callbacks may remove the menu from its scene, or the item from the menu.
    CCObjectHold holdSelf(this);
    // Lifting the touch outside the items leaves no selection, so nothing is activated.
    if (CCMenuItem* item = m_pSelectedItem.get())
    {
        CCObjectHold holdItem(item);
        item->unselected();
        item->activate();
    }
    // Written after the callbacks have run, so the menu must still exist here; holdSelf sees to
    // that.
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    CCAssertOrReturn(m_eState == kCCMenuStateTrackingTouch, "[Menu ccTouchCancelled] -- invalid state");
    if (CCMenuItem* item = m_pSelectedItem.get())
    {
        // The item loses its highlight without being activated, unlike at a normal end.
        item->unselected();
    }
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsVerticallyWithPadding(float padding)
{
    alignItemsInLine(padding, true);
}

void CCMenu::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding)
{
    alignItemsInLine(padding, false);
}

void CCMenu::alignItemsInLine(float padding, bool vertical)
{
    // A column runs down from its top, a row right from its left end.
    const float direction = vertical ? -1.0f : 1.0f;
    // Uses the scaled size, so scaled items keep the requested gaps; the two grid layouts below
    // use the unscaled size.
    auto extent = [vertical](CCNode* child) {
        return vertical ? child->getContentSize().height * child->getScaleY()
                        : child->getContentSize().width * child->getScaleX();
    };
    // Starting at -padding leaves one gap fewer than there are items: three items of 20 with
    // padding 5 give -5 + 3 * 25 = 70.
    float total = -padding;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        total += extent(static_cast<CCNode*>(pObj)) + padding;
    }
    // For that column of 70, at starts at 35 and the centres fall at 25, 0 and -25, evenly about
    // the menu's origin.
    float at = -direction * total / 2.0f;
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCNode* child = static_cast<CCNode*>(pObj);
        const float e = extent(child);
        const float centre = at + direction * (e / 2.0f);
        child->setPosition(vertical ? CCPoint(0, centre) : CCPoint(centre, 0));
        at += direction * (e + padding);
    }
}

// Each count is the number of items in one row, from the top down. A first pass adds up the row
// heights and a second places the items, because the top edge depends on the total.
void CCMenu::alignItemsInColumnsWithArray(CCArray* rowsArray)
{
    const std::vector<unsigned int> rows = countsOf(rowsArray);
    const unsigned int children = m_pChildren ? m_pChildren->count() : 0;
    // Passing this check keeps rows[row] in range and above 0 in both passes.
    if (!countsFit(rows, children, "alignItemsInColumnsWithArray"))
    {
        return;
    }

    // Begins at -5 to cancel the gap after the last row: two rows 20 high give -5 + 25 + 25 = 45.
    int height = -5;
    unsigned int row = 0;
    unsigned int rowHeight = 0;
    unsigned int columnsOccupied = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCNode* child = static_cast<CCNode*>(pObj);
        rowHeight = largerWhole(rowHeight, child->getContentSize().height);
        if (++columnsOccupied >= rows[row])
        {
            height += static_cast<int>(rowHeight) + 5;
            columnsOccupied = 0;
            rowHeight = 0;
            ++row;
        }
    }

    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    // columnsOccupied is already 0 here, because countsFit accepts only a full last row.
    row = 0;
    rowHeight = 0;
    unsigned int rowColumns = 0;
    float w = 0;
    float x = 0;
    float y = static_cast<float>(height / 2);
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCNode* child = static_cast<CCNode*>(pObj);
        if (rowColumns == 0)
        {
            rowColumns = rows[row];
            // One more gap than columns spreads a row evenly: two items in a 480-wide window get w
            // = 160 and land at -80 and 80 once half the width is taken off.
            w = winSize.width / static_cast<float>(rowColumns + 1);
            x = w;
        }
        const float childHeight = child->getContentSize().height;
        rowHeight = largerWhole(rowHeight, childHeight);
        // Items hang from the row's top edge, so items of unequal height line up at the top. With
        // y at 22, one 20 high is centred at 12.
        child->setPosition(CCPoint(x - winSize.width / 2, y - childHeight / 2));
        x += w;
        if (++columnsOccupied >= rowColumns)
        {
            y -= static_cast<float>(rowHeight + 5);
            columnsOccupied = 0;
            rowColumns = 0;
            rowHeight = 0;
            ++row;
        }
    }
}

// Each count is the number of items in one column, from the left. The first pass records the width
// and height of each column, which the second needs before it has seen all of that column's items.
void CCMenu::alignItemsInRowsWithArray(CCArray* columnArray)
{
    const std::vector<unsigned int> columns = countsOf(columnArray);
    const unsigned int children = m_pChildren ? m_pChildren->count() : 0;
    if (!countsFit(columns, children, "alignItemsInRowsWithArray"))
    {
        return;
    }

    std::vector<unsigned int> columnWidths;
    std::vector<int> columnHeights;
    int width = -10;
    int columnHeight = -5;
    unsigned int column = 0;
    unsigned int columnWidth = 0;
    unsigned int rowsOccupied = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCNode* child = static_cast<CCNode*>(pObj);
        columnWidth = largerWhole(columnWidth, child->getContentSize().width);
        // The fraction is dropped after each item: two items 20.5 high give 20, then 45.5 cut to
        // 45.
        columnHeight = truncatedInt(static_cast<float>(columnHeight) + child->getContentSize().height + 5.0f);
        if (++rowsOccupied >= columns[column])
        {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(columnHeight);
            width += static_cast<int>(columnWidth) + 10;
            rowsOccupied = 0;
            columnWidth = 0;
            columnHeight = -5;
            ++column;
        }
    }

    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    column = 0;
    columnWidth = 0;
    unsigned int columnRows = 0;
    // Columns 40 and 60 wide make width -10 + 50 + 70 = 110, so x starts at -55 and the first
    // column is centred at -35.
    float x = static_cast<float>(-width / 2);
    float y = 0;
    CCARRAY_FOREACH(m_pChildren, pObj)
    {
        CCNode* child = static_cast<CCNode*>(pObj);
        // Zero marks the start of a column, when its count and starting height are loaded.
        if (columnRows == 0)
        {
            columnRows = columns[column];
            y = static_cast<float>(columnHeights[column]);
        }
        columnWidth = largerWhole(columnWidth, child->getContentSize().width);
        // Takes the recorded width, as the running columnWidth does not yet cover the items
        // further down; the column's items thus share one centre line.
        child->setPosition(CCPoint(x + static_cast<float>(columnWidths[column] / 2), y - winSize.height / 2));
        y -= child->getContentSize().height + 10;
        if (++rowsOccupied >= columnRows)
        {
            x += static_cast<float>(columnWidth + 5);
            rowsOccupied = 0;
            columnRows = 0;
            // Without this reset a narrow column after a wide one would move x on by the wide
            // one's width.
            columnWidth = 0;
            ++column;
        }
    }
}

NS_CC_END
