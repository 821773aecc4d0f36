/*
 * Checks the grid whose tiles each own four vertices, so that one tile can move without pulling
 * its neighbours along. Positions and indices are read from the buffers through TiledPeek, and
 * originalTile and setTile are tried inside and outside the grid. As in the vertex grid, setTile
 * changes the drawn tiles and reuse copies them to the originals.
 */
#include <string>
#include <vector>

#include "GridFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class TiledGrid3DTest : public GridFixture
{
};

// Compares the bytes of all twelve floats, so 0 and -0 count as different.
bool sameQuad(const ccQuad3& a, const ccQuad3& b)
{
    return memcmp(&a, &b, sizeof(ccQuad3)) == 0;
}

TEST_F(TiledGrid3DTest, TilesRunColumnByColumnWithFourCornersEach)
{
    CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(3, 2));
    ASSERT_NE(grid, nullptr);
    const ccQuad3* quads = grid->*TiledPeek::vertices();
    // Tile (x, y) is number x * 2 + y; corners bottom-left, bottom-right, top-left, top-right.
    const ccQuad3 tile21{{64, 32, 0}, {96, 32, 0}, {64, 64, 0}, {96, 64, 0}};
    EXPECT_TRUE(sameQuad(quads[5], tile21));
    EXPECT_TRUE(sameQuad(grid->originalTile(CCPoint(2, 1)), tile21));
    EXPECT_TRUE(sameQuad(grid->originalTile(CCPoint(1, 0)), quads[2]));
    // Tile 5 starts at index 5 * 6 = 30 and at vertex 5 * 4 = 20.
    const GLushort* idx = grid->*TiledPeek::indices();
    EXPECT_EQ((std::vector<GLushort>{20, 21, 22, 21, 22, 23}), std::vector<GLushort>(idx + 30, idx + 36));
}

TEST_F(TiledGrid3DTest, AccessOutsideTheGridOrOffWholeNumbersDoesNothing)
{
    CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(3, 2));
    ASSERT_NE(grid, nullptr);
    const ccQuad3 marker{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    // Tiles end one before the grid size, so x = 3 is already outside. (0, 2) would give 0 * 2 + 2
    // = 2, the number of tile (1, 0), so checking the number alone is not enough.
    const struct { CCPoint pos; bool reportsNumbers; } rows[] = {
        {CCPoint(0.5f, 0), true}, {CCPoint(0, -2), true}, {CCPoint(3, 0), false}, {CCPoint(0, 2), false}};
    for (const auto& r : rows)
    {
        engine->asserts.clear();
        EXPECT_TRUE(sameQuad(grid->originalTile(r.pos), ccQuad3{}));
        grid->setTile(r.pos, marker);
        EXPECT_EQ(r.reportsNumbers ? 2u : 0u, engine->asserts.size()) << r.pos.x << "," << r.pos.y;
    }
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FALSE(sameQuad((grid->*TiledPeek::vertices())[i], marker)) << i;
    }
}

TEST_F(TiledGrid3DTest, ReuseCarriesTheDrawnTiles)
{
    CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(2, 2));
    ASSERT_NE(grid, nullptr);
    const ccQuad3 moved{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    grid->setTile(CCPoint(1, 1), moved);
    grid->setReuseGrid(2);
    grid->reuse();
    EXPECT_TRUE(sameQuad(grid->originalTile(CCPoint(1, 1)), moved));
    // One reuse takes one from the count, leaving 1 of 2.
    EXPECT_EQ(grid->getReuseGrid(), 1);
}

}  // namespace
