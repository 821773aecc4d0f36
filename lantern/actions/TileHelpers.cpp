/*
 * Holds the tile work shared by tiled grid effects: moving tiles at random or line by line, and
 * drawing a shuffled tile order. The functions that move tiles read the undeformed quad and write
 * it back displaced, so repeated calls do not pile up offsets. The shuffle draws from rand, whose
 * state is shared by the whole program.
 */
#include "actions/TileHelpers.h"

#include <cstdlib>
#include <numeric>
#include <utility>

#include "actions/ActionHelpers.h"
#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

void ccJitterTiles(CCTiledGrid3DAction& action, const CCSize& gridSize, int range, bool z)
{
    ccForEachTile(gridSize, [&](const CCPoint& pos) {
        ccQuad3 q = action.originalTile(pos);
        if (range > 0)
        {
            ccVertex3F* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
            // One loop for each axis fixes the order of the random draws; merging the loops would
            // give other offsets for the same random sequence.
            for (ccVertex3F* c : corners) c->x += static_cast<float>(ccRandomOffset(range));
            for (ccVertex3F* c : corners) c->y += static_cast<float>(ccRandomOffset(range));
            if (z)
            {
                for (ccVertex3F* c : corners) c->z += static_cast<float>(ccRandomOffset(range));
            }
        }
        action.setTile(pos, q);
    });
}

void ccOffsetQuad(ccQuad3& quad, float dx, float dy)
{
    for (ccVertex3F* c : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
    {
        c->x += dx;
        c->y += dy;
    }
}

void ccSplitTiles(CCTiledGrid3DAction& action, const CCSize& gridSize, bool columns, float distance)
{
    const float lines = columns ? gridSize.width : gridSize.height;
    for (unsigned int i = 0; static_cast<float>(i) < lines; ++i)
    {
        const CCPoint pos = columns ? CCPoint(static_cast<float>(i), 0) : CCPoint(0, static_cast<float>(i));
        ccQuad3 q = action.originalTile(pos);
        const float d = (i % 2 == 1) ? distance : -distance;
        ccOffsetQuad(q, columns ? 0 : d, columns ? d : 0);
        action.setTile(pos, q);
    }
}

void ccShuffleTileNumbers(unsigned int* array, unsigned int n)
{
    // Decrementing inside the test lets the unsigned counter reach index 0 without wrapping in the
    // body, and an n of 0 skips the loop.
    for (unsigned int i = n; i-- > 0;)
    {
        const unsigned int j = static_cast<unsigned int>(rand()) % (i + 1);
        std::swap(array[i], array[j]);
    }
}

std::vector<unsigned int> ccShuffledTileOrder(unsigned int seed, unsigned int count)
{
    if (seed != 0xFFFFFFFFu)
    {
        // Seeding makes the order repeatable, but it also restarts the sequence for other users of
        // rand.
        srand(seed);
    }
    std::vector<unsigned int> order(count);
    std::iota(order.begin(), order.end(), 0u);
    ccShuffleTileNumbers(order.data(), count);
    return order;
}

NS_CC_END
