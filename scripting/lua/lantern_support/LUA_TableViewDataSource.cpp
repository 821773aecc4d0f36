/*
 * Answers a table view's questions about cell size, cells and cell count by running the Lua
 * handler registered on that table. Each method passes a local array to askHandler, which has the
 * engine run the handler and fill it. The method then checks the count or type of the results
 * before using them, so a bad script answer becomes a harmless default.
 */
#include "scripting/lua/lantern_support/LUA_TableViewDataSource.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDouble.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/luab/luab_gen.h"

NS_CC_BEGIN

using extension::CCTableView;
using extension::CCTableViewCell;

namespace {

/** Fills results with the handler's results, the last one first; false when the table has no
 *  handler of the kind. The results live only for the call, so they are not autoreleased. */
bool askHandler(int kind, CCTableView* table, unsigned int* idx, CCArray& results)
{
    // The engine is called only if the table holds a handler, so false means that nothing ran. A
    // true result promises no answers: callers must still check the array.
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    if (!table || !engine || table->getScriptHandler(kind) == 0)
        return false;
    engine->executeTableViewEvent(kind, table, idx, &results);
    return true;
}

}  // namespace

LUA_TableViewDataSource* LUA_TableViewDataSource::shared()
{
    static LUA_TableViewDataSource* instance = new LUA_TableViewDataSource();
    return instance;
}

// Results arrive last first, so a handler returning 40, 200 (height, width) fills the array with
// 200, 40 and gives a size 200 wide and 40 high.
CCSize LUA_TableViewDataSource::tableCellSizeForIndex(CCTableView* table, unsigned int idx)
{
    CCArray results(2);
    if (!askHandler(CCTableView::kTableCellSizeForIndex, table, &idx, results))
        return CCSizeZero;
    if (results.count() != 2)
    {
        ccAssertFailed("tableCellSizeForIndex Array count error");
        return CCSizeZero;
    }
    CCDouble* width = dynamic_cast<CCDouble*>(results.objectAtIndex(0));
    CCDouble* height = dynamic_cast<CCDouble*>(results.objectAtIndex(1));
    if (!width || !height)
        return CCSizeZero;
    return CCSize(static_cast<float>(width->getValue()), static_cast<float>(height->getValue()));
}

CCTableViewCell* LUA_TableViewDataSource::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    CCArray results(1);
    if (!askHandler(CCTableView::kTableCellSizeAtIndex, table, &idx, results))
        return nullptr;
    // The count is tested before the element is read, and the cast turns an object of another
    // class into null.
    CCTableViewCell* cell =
        results.count() > 0 ? dynamic_cast<CCTableViewCell*>(results.objectAtIndex(0)) : nullptr;
    if (!cell)
        CCLog("tableCellAtIndex: the handler gave no CCTableViewCell for index %u; the index is skipped", idx);
    return cell;
}

unsigned int LUA_TableViewDataSource::numberOfCellsInTableView(CCTableView* table)
{
    CCArray results(1);
    // The count concerns the whole table, so no index is passed.
    if (!askHandler(CCTableView::kNumberOfCellsInTableView, table, nullptr, results) || results.count() == 0)
        return 0;
    CCDouble* count = dynamic_cast<CCDouble*>(results.objectAtIndex(0));
    // Lua numbers arrive as doubles, hence the conversion to an unsigned count.
    return count ? luab_num_uint(count->getValue()) : 0;
}

NS_CC_END
