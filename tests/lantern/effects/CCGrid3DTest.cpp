/*
 * Checks the vertex mesh in which neighbouring cells share their corners. Fresh grids are compared
 * with hand-worked positions, texture coordinates and indices, read straight from the buffers
 * through GridPeek. The later tests change vertices and tell apart two sets: the originals, which
 * originalVertex returns, and the drawn ones, which setVertex writes. Reuse is the step that
 * copies the drawn set over the originals.
 */
#include <cmath>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class Grid3DTest : public GridFixture
{
};

// Compares exactly, with no tolerance, and a NaN in either vertex makes them differ.
bool sameVertex(const ccVertex3F& a, const ccVertex3F& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The six indices form two triangles, 0-2-1 and 2-3-1, which share the diagonal from bottom right
// to top left. Texture coordinates come in pairs, u at 2i and v at 2i + 1. The window fills 96 /
// 128 = 0.75 of the texture's width and its full height.
TEST_F(Grid3DTest, OneCellHasFourVerticesColumnByColumnAndIndices021231)
{
    CCGrid3D* grid = CCGrid3D::create(CCSize(1, 1));
    ASSERT_NE(grid, nullptr);
    const GLushort* indices = grid->*GridPeek::indices();
    EXPECT_EQ((std::vector<GLushort>{0, 2, 1, 2, 3, 1}), std::vector<GLushort>(indices, indices + 6));

    // Grid point (x, y) is vertex x * 2 + y; the texture is 128 x 64 for the 96 x 64 window.
    const ccVertex3F* v = grid->*GridPeek::originals();
    const GLfloat* uv = grid->*GridPeek::texCoords();
    const struct { int index; ccVertex3F pos; float u, v; } rows[] = {
        {0, {0, 0, 0}, 0, 0}, {1, {0, 64, 0}, 0, 1}, {2, {96, 0, 0}, 0.75f, 0}, {3, {96, 64, 0}, 0.75f, 1}};
    for (const auto& r : rows)
    {
        EXPECT_TRUE(sameVertex(v[r.index], r.pos)) << "vertex " << r.index;
        EXPECT_FLOAT_EQ(uv[r.index * 2], r.u) << "vertex " << r.index;
        EXPECT_FLOAT_EQ(uv[r.index * 2 + 1], r.v) << "vertex " << r.index;
    }
    EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(1, 0)), ccVertex3F{96, 0, 0}));
    EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(0, 1)), ccVertex3F{0, 64, 0}));
}

TEST_F(Grid3DTest, VertexAndCellNumbersFollowTheColumnAndRowRules)
{
    // Vertex (x, y) is number x (H + 1) + y; cell (x, y) holds its six indices at (y W + x) 6.
    CCGrid3D* grid = CCGrid3D::create(CCSize(4, 3));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getStep().x, 24);
    EXPECT_EQ(grid->getStep().y, 64 / 3.0f);
    const ccVertex3F* v = grid->*GridPeek::originals();
    const GLushort* idx = grid->*GridPeek::indices();
    const struct { int x, y, number; } vertices[] = {{2, 3, 11}, {4, 0, 16}, {1, 2, 6}, {4, 3, 19}};
    for (const auto& r : vertices)
    {
        EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(r.x, r.y)), v[r.number])) << r.x << "," << r.y;
        EXPECT_FLOAT_EQ(v[r.number].x, r.x * 24.0f);
        EXPECT_FLOAT_EQ(v[r.number].y, r.y * (64 / 3.0f));
    }
    // Cell (1, 2): corners a = 6, b = 10, c = 11, d = 7 at offset (2 * 4 + 1) * 6.
    EXPECT_EQ((std::vector<GLushort>{6, 10, 7, 10, 11, 7}), std::vector<GLushort>(idx + 54, idx + 60));

    // On a square grid, swapped coordinates still show: (2, 3) is 2 * 5 + 3 = 13, while (3, 2)
    // would be 17.
    CCGrid3D* square = CCGrid3D::create(CCSize(4, 4));
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(sameVertex(square->originalVertex(CCPoint(2, 3)), (square->*GridPeek::originals())[13]));
}

TEST_F(Grid3DTest, CoordinatesMustBeWholeAndInsideTheGrid)
{
    CCGrid3D* grid = CCGrid3D::create(CCSize(4, 4));
    ASSERT_NE(grid, nullptr);
    const ccVertex3F marker{7, 7, 7};
    // Negative, fractional and NaN positions are reported; whole ones past the end are ignored
    // silently. Each coordinate needs its own check: (0, 5) would give 0 * 5 + 5 = 5, which is
    // vertex (1, 0). A bare cast to int would turn -0.5 into 0.
    const struct { CCPoint pos; bool reportsNumbers; } rows[] = {
        {CCPoint(1.5f, 0), true}, {CCPoint(0, -1), true}, {CCPoint(-0.5f, 2), true},
        {CCPoint(NAN, 1), true},  {CCPoint(5, 0), false}, {CCPoint(0, 5), false},
        {CCPoint(1e9f, 1e9f), false}};
    for (const auto& r : rows)
    {
        // Emptied for each row; the read and the write below then report once each.
        engine->asserts.clear();
        const ccVertex3F got = grid->originalVertex(r.pos);
        grid->setVertex(r.pos, marker);
        EXPECT_TRUE(sameVertex(got, ccVertex3F{0, 0, 0})) << r.pos.x << "," << r.pos.y;
        const std::vector<std::string> want =
            r.reportsNumbers ? std::vector<std::string>{"Numbers must be integers", "Numbers must be integers"}
                             : std::vector<std::string>{};
        EXPECT_EQ(want, engine->asserts) << r.pos.x << "," << r.pos.y;
    }
    // A grid of 4 x 4 cells has 5 * 5 = 25 vertices, and no refused write may have reached one of
    // them.
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_FALSE(sameVertex((grid->*GridPeek::vertices())[i], marker)) << i;
    }
    // The far corner is inside.
    grid->setVertex(CCPoint(4, 4), marker);
    EXPECT_TRUE(sameVertex(drawnVertex(grid, 4, 4), marker));
}

TEST_F(Grid3DTest, ReuseCarriesTheDrawnShapeOncePerCount)
{
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    ASSERT_NE(grid, nullptr);
    const ccVertex3F bent{10, 20, 3};
    grid->setVertex(CCPoint(1, 1), bent);
    grid->reuse();  // count 0: nothing
    EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(1, 1)), ccVertex3F{48, 32, 0}));

    grid->setReuseGrid(1);
    grid->reuse();
    EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(1, 1)), bent));
    EXPECT_EQ(grid->getReuseGrid(), 0);
    // With the count used up, this new drawn vertex must not reach the originals.
    grid->setVertex(CCPoint(1, 1), ccVertex3F{1, 1, 1});
    grid->reuse();
    EXPECT_TRUE(sameVertex(grid->originalVertex(CCPoint(1, 1)), bent));
}

TEST_F(Grid3DTest, FlippedTextureMirrorsVerticalCoordinates)
{
    // This grid serves to supply a texture of the right size for the window.
    CCTexture2D* texture = CCGrid3D::create(CCSize(1, 1))->getTexture();
    CCGrid3D* grid = new CCGrid3D();
    ASSERT_TRUE(grid->initWithSize(CCSize(1, 2), texture, true));
    grid->autorelease();
    EXPECT_TRUE(grid->isTextureFlipped());
    // Column 0 holds vertices 0, 1 and 2, so their v values sit at 1, 3 and 5. Unflipped they
    // would run 0, 0.5, 1.
    const GLfloat* uv = grid->*GridPeek::texCoords();
    // Vertex (0, 0) maps to the image's top row, (0, 2) to its bottom.
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    EXPECT_FLOAT_EQ(uv[3], 0.5f);
    EXPECT_FLOAT_EQ(uv[5], 0.0f);
}

}  // namespace
