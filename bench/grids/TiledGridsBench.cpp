// Tiles updated per ms by the tiled-grid effects, against the floor of copying every tile
// unchanged through the same grid (what any effect must do at least). CPU work only: the
// updates write the grid's buffers, nothing is drawn.
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "actions/CCShakyTiles3D.h"
#include "actions/CCShuffleTiles.h"
#include "actions/CCTiledGrid3DAction.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/ccCreateIfInit.h"
#include "support/EffectUpdateRate.h"
#include "support/HeadlessDirector.h"

using namespace lantern;

namespace {

/** Copies every tile's undeformed quad back unchanged. */
class CopyTiles : public CCTiledGrid3DAction
{
public:
    static CopyTiles* create(float duration, const CCSize& gridSize)
    {
        return ccCreateIfInit<CopyTiles>([&](CopyTiles* p) { return p->initWithDuration(duration, gridSize); });
    }
    // Ignores the time argument, so each update costs the same: one read of the original quad and
    // one write per tile. That makes it the baseline for effects that also compute something.
    void update(float) override
    {
        for (int x = 0; x < m_sGridSize.width; ++x)
            for (int y = 0; y < m_sGridSize.height; ++y)
            {
                const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
                setTile(pos, originalTile(pos));
            }
    }
};

/** Best-of-rounds tiles per ms of one effect's updates at varying t. */
double tilesPerMs(CCActionInterval* effect, const CCSize& grid, double seconds)
{
    // One update counts as width * height units: 768 tiles for a 32 x 24 grid, 192 for 16 x 12.
    return bench::effectUnitsPerMs(effect, grid.width * grid.height, seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    // Existing values win because of the 0, and the header printed below shows the thread count
    // actually in effect. Both are set before the host creates its GL surface.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.5;
    cpu_set_t cpus;
    // The set is cleared first, so a failed affinity call prints 0 CPUs and not garbage. It counts
    // the CPUs this process may run on, which can be fewer than the machine has.
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof(cpus), &cpus);
    lantern::bench::HeadlessDirector host(960, 640, 1 / 60.0);
    if (!host.ok())
    {
        std::fprintf(stderr, "no headless GL surface\n");
        return 1;
    }
    // The effects created below are autoreleased into this pool. It is popped before the host is
    // destroyed at return.
    CCPoolManager::sharedPoolManager()->push();
    std::printf("960x640 headless, LP_NUM_THREADS=%s, %d CPUs, %.1f s per case, best of 3 rounds\n",
                std::getenv("LP_NUM_THREADS"), CPU_COUNT(&cpus), seconds);
    std::printf("%-30s %8s %14s %14s %9s\n", "effect", "grid", "tiles/ms", "floor tiles/ms", "x floor");
    struct Case
    {
        const char* name;
        CCSize grid;
        // Receives the case's own grid size, so the size that is created, counted and printed
        // can't drift apart.
        std::function<CCActionInterval*(const CCSize&)> create;
    };
    const Case cases[] = {
        {"CCShakyTiles3D range 5, z", CCSize(32, 24),
         [](const CCSize& g) { return CCShakyTiles3D::create(1, g, 5, true); }},
        {"CCShakyTiles3D range 5", CCSize(32, 24), [](const CCSize& g) { return CCShakyTiles3D::create(1, g, 5, false); }},
        {"CCShuffleTiles seed 25", CCSize(16, 12), [](const CCSize& g) { return CCShuffleTiles::create(1, g, 25); }},
    };
    for (const Case& c : cases)
    {
        // The floor is measured anew for each case, right before the effect and on the same grid,
        // so both figures share the tile count and similar machine conditions.
        const double floor = tilesPerMs(CopyTiles::create(1, c.grid), c.grid, seconds);
        const double rate = tilesPerMs(c.create(c.grid), c.grid, seconds);
        char size[16];
        std::snprintf(size, sizeof(size), "%dx%d", static_cast<int>(c.grid.width), static_cast<int>(c.grid.height));
        // The last column is how many times slower than plain copying the effect is: a floor of
        // 40,000 against a rate of 10,000 tiles/ms prints 4.00x.
        std::printf("%-30s %8s %14.0f %14.0f %8.2fx\n", c.name, size, rate, floor, floor / rate);
    }
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
