#ifndef LANTERN_TESTS_EXTENSIONS_GUI_CCSCROLLVIEW_TABLEFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_GUI_CCSCROLLVIEW_TABLEFIXTURE_H

#include <string>
#include <vector>

#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

namespace lantern {
namespace test {

/** Cells of 100 x 40 (or as sized), taken from the free queue when it has one; counts the
 *  cells it made and reused, and the cells it got back from the queue in order. */
class CellSource : public extension::CCTableViewDataSource
{
public:
    explicit CellSource(unsigned int n) : count(n) {}
    CCSize cellSizeForTable(extension::CCTableView*) override { return CCSize(100, 40); }
    extension::CCTableViewCell* tableCellAtIndex(extension::CCTableView* table, unsigned int) override
    {
        extension::CCTableViewCell* cell = table->dequeueCell();
        if (cell)
        {
            ++reused;
            dequeued.push_back(cell);
            return cell;
        }
        ++created;
        cell = new extension::CCTableViewCell();
        cell->autorelease();
        return cell;
    }
    unsigned int numberOfCellsInTableView(extension::CCTableView*) override { return count; }

    unsigned int count;
    int created = 0;
    int reused = 0;
    std::vector<extension::CCTableViewCell*> dequeued;
};

/** Logs "<event>:<cell index>" and keeps the recycled cells in order. */
class CellEvents : public extension::CCTableViewDelegate
{
public:
    void scrollViewDidScroll(extension::CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(extension::CCScrollView*) override {}
    void tableCellTouched(extension::CCTableView*, extension::CCTableViewCell* c) override { add("touched", c); }
    void tableCellHighlight(extension::CCTableView*, extension::CCTableViewCell* c) override { add("highlight", c); }
    void tableCellUnhighlight(extension::CCTableView*, extension::CCTableViewCell* c) override { add("unhighlight", c); }
    void tableCellWillRecycle(extension::CCTableView*, extension::CCTableViewCell* c) override
    {
        recycled.push_back(c);
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
    std::vector<extension::CCTableViewCell*> recycled;
    int scrolls = 0;

private:
    void add(const char* what, extension::CCTableViewCell* c) { log.push_back(std::string(what) + ":" + std::to_string(c->getIdx())); }
};

/** The indices below n that have a cell in use. */
inline std::vector<unsigned int> usedIndices(extension::CCTableView* table, unsigned int n)
{
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < n; ++i)
        if (table->cellAtIndex(i))
            out.push_back(i);
    return out;
}

}  // namespace test
}  // namespace lantern

#endif
