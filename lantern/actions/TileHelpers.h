#ifndef LANTERN_ACTIONS_TILEHELPERS_H
#define LANTERN_ACTIONS_TILEHELPERS_H

#include <vector>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

class CCTiledGrid3DAction;

/** Calls f(pos) for every tile of a grid, columns outer and rows inner, the counters compared
 *  as floats with the grid's sides. */
template <typename F>
void ccForEachTile(const CCSize& gridSize, F f)
{
    for (int x = 0; x < gridSize.width; ++x)
    {
        for (int y = 0; y < gridSize.height; ++y)
        {
            f(CCPoint(static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

/** Sets every tile to its undeformed quad with each coordinate moved by a random offset: x of
 *  the four corners, then y, then (with z) z. A range <= 0 leaves the tiles undeformed. */
void ccJitterTiles(CCTiledGrid3DAction& action, const CCSize& gridSize, int range, bool z);

/** Moves all four corners of a quad by (dx, dy). */
void ccOffsetQuad(ccQuad3& quad, float dx, float dy);

/** Slides the lines of a grid one tile thick apart: the columns (each tile (x, 0)) vertically or
 *  the rows (each tile (0, y)) sideways, odd lines by +distance and even ones by -distance. */
void ccSplitTiles(CCTiledGrid3DAction& action, const CCSize& gridSize, bool columns, float distance);

/** Fisher-Yates from the back: for i = n - 1 down to 0 swaps array[i] with array[rand() % (i + 1)]. */
void ccShuffleTileNumbers(unsigned int* array, unsigned int n);

/** The tile numbers 0 .. count - 1 in shuffled order, after seeding rand with seed unless the
 *  seed is 0xFFFFFFFF. */
std::vector<unsigned int> ccShuffledTileOrder(unsigned int seed, unsigned int count);

NS_CC_END

#endif
