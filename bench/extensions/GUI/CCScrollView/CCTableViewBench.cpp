// A table of 40-point cells in a 320 x 480 view, swept 20 points per frame (1,200 points a
// second at 60 Hz) from the top to the bottom and back: per-frame CPU time of the visible-range
// update with recycling, and the cells the data source created against the cells it reused.
// The 100-cell run is the reference: the cost per frame should not grow with the cell count.
#include <benchmark/benchmark.h>

#include "bench/extensions/GUI/CCScrollView/TableSweep.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

class BenchSource : public CCTableViewDataSource
{
public:
    explicit BenchSource(unsigned int n) : count(n) {}
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(320, 40); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override
    {
        if (CCTableViewCell* cell = table->dequeueCell())
        {
            ++reused;
            return cell;
        }
        ++created;
        CCTableViewCell* cell = new CCTableViewCell();
        cell->setContentSize(CCSize(320, 40));
        cell->autorelease();
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    unsigned int count;
    long created = 0;
    long reused = 0;
};

}  // namespace

static void BM_TableSweepFrame(benchmark::State& state)
{
    BenchSource source(static_cast<unsigned int>(state.range(0)));
    CCTableView* table = CCTableView::create(&source, CCSize(320, 480));
    table->retain();
    table->reloadData();
    const long frames = bench::sweepTable(state, table);
    state.counters["cells_created"] = static_cast<double>(source.created);
    state.counters["cells_reused"] = static_cast<double>(source.reused);
    state.counters["reused_per_frame"] = static_cast<double>(source.reused) / static_cast<double>(frames);
    table->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TableSweepFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
