#ifndef LANTERN_BENCH_EXTENSIONS_GUI_CCSCROLLVIEW_TABLESWEEP_H
#define LANTERN_BENCH_EXTENSIONS_GUI_CCSCROLLVIEW_TABLESWEEP_H

#include <benchmark/benchmark.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

namespace lantern {
namespace bench {

/**
 * One benchmark iteration per frame: the table's content moves 20 points, from the top to the
 * bottom and back, and the frame's autorelease pool is emptied. Returns the frames run.
 */
inline long sweepTable(benchmark::State& state, extension::CCTableView* table)
{
    const float bottom = table->minContainerOffset().y;
    float y = bottom;
    float step = 20;
    long frames = 0;
    for (auto _ : state)
    {
        y += step;
        if (y > 0 || y < bottom)
        {
            step = -step;
            y += 2 * step;
        }
        table->setContentOffset(CCPoint(0, y));
        CCPoolManager::sharedPoolManager()->pop();
        ++frames;
    }
    return frames;
}

}  // namespace bench
}  // namespace lantern

#endif
