#ifndef LANTERN_BENCH_SUPPORT_EFFECTUPDATERATE_H
#define LANTERN_BENCH_SUPPORT_EFFECTUPDATERATE_H

#include <algorithm>
#include <chrono>

#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"

namespace lantern {
namespace bench {

/** Best of three rounds: units (vertices, tiles) per ms of an effect's updates at varying t,
 *  started on a node of its own; each update counts unitsPerUpdate. */
inline double effectUnitsPerMs(CCActionInterval* effect, double unitsPerUpdate, double seconds)
{
    using Clock = std::chrono::steady_clock;
    effect->startWithTarget(CCNode::create());
    double best = 0;
    for (int round = 0; round < 3; ++round)
    {
        long updates = 0;
        const Clock::time_point start = Clock::now();
        double elapsed = 0;
        while (elapsed < seconds / 3)
        {
            for (int i = 0; i < 100; ++i, ++updates) effect->update(static_cast<float>(updates % 60) / 60.0f);
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        }
        best = std::max(best, updates * unitsPerUpdate / (elapsed * 1000.0));
    }
    return best;
}

}  // namespace bench
}  // namespace lantern

#endif
