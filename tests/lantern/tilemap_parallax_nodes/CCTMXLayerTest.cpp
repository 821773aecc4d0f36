/*
 * Loads small maps written as TMX text, edits their layers and checks that three views of a layer
 * agree: the GID of a cell, the quad drawn for it and the sprite tileAt makes for it on request.
 * layerOf or load builds the layer, setTileGID, removeTileAt and child removal change it, and
 * expectConsistent compares the views after an edit. Cell numbers run row by row from the top, z =
 * x + y * width, and serve as sprite tags. Asserts gather in engine->asserts, so a test that
 * expects some clears the list before going on.
 */
#include "tilemap_parallax_nodes/CCTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "TMXMapFixture.h"
#include "cocoa/ccCreateIfInit.h"
#include "shaders/CCShaderCache.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// ORed into a cell's value beside its GID: 4 | H is tile 4 mirrored left to right.
const unsigned H = kCCTMXTileHorizontalFlag, V = kCCTMXTileVerticalFlag, D = kCCTMXTileDiagonalFlag;

class TMXLayerTest : public TMXMapFixture
{
protected:
    /** A 4 x 3 orthogonal layer "l" of 8-pixel tiles with the given cells. */
    CCTMXLayer* layerOf(const std::vector<uint32_t>& cells, const std::string& properties = "",
                        const std::string& orientation = "orthogonal", int w = 4, int h = 3, int tw = 8, int th = 8)
    {
        map = load(tmx::map(tmx::colorsTileset() + tmx::layer("l", w, h, properties + tmx::data(cells)), w, h, tw, th,
                            orientation));
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed load
        // returns null and the callers assert on it.
        EXPECT_NE(map, nullptr) << log;
        return map ? map->layerNamed("l") : nullptr;
    }
    CCTMXTiledMap* map = nullptr;
};

TEST_F(TMXLayerTest, EmptyCellsAndRepeatedTileAt)
{
    CCTMXLayer* layer = layerOf({1, 0, 2, 0, 0, 3, 0, 4, 1, 0, 0, 2});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 6u);
    EXPECT_EQ(layer->tileAt(CCPoint(1, 0)), nullptr);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 0)), 0u);
    layer->removeTileAt(CCPoint(1, 0));
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 6u);

    CCSprite* tile = layer->tileAt(CCPoint(1, 1));
    ASSERT_NE(tile, nullptr);
    // tileAt makes the sprite on the first call and returns the same one after that. It takes over
    // the cell's quad, so the quad count stays at 6.
    EXPECT_EQ(layer->tileAt(CCPoint(1, 1)), tile);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 6u);
    // Cell (1, 1) is number 1 + 1 * 4 = 5. The filled cells before it are 0 and 2, so its quad is
    // the third, index 2.
    EXPECT_EQ(tile->getTag(), 5);
    EXPECT_EQ(tile->getAtlasIndex(), 2u);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(TMXLayerTest, EditsKeepQuadsSpritesAndCellsTogether)
{
    CCTMXLayer* layer = layerOf({1, 0, 2, 0, 0, 3, 0, 4, 1, 0, 0, 2});
    ASSERT_NE(layer, nullptr);
    CCSprite* before = layer->tileAt(CCPoint(0, 0));  // quad 0
    CCSprite* after = layer->tileAt(CCPoint(3, 1));   // quad 3

    // Between draws a sprite's atlas index is where its quad is; from the draw on the quads are
    // in cell order.
    const auto quadOf = [&](CCSprite* sprite) {
        // Reads the index at the moment of the call and turns the quad found there back into a
        // cell number; for `after` at (3, 1) that is 7.
        return cellOf(layer->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()], layer->getMapTileSize(), 3, 4);
    };

    // A new tile in an empty middle cell goes between its neighbours' quads.
    layer->setTileGID(2, CCPoint(2, 1));
    // The quad is checked before expectConsistent and the exact index after it, since new quads
    // need not be in cell order until the draw. Cell 6 lies between 5 and 7, so `after` moves from
    // index 3 to 4.
    EXPECT_EQ(quadOf(after), 7);
    expectConsistent(layer);
    EXPECT_EQ(before->getAtlasIndex(), 0u);
    EXPECT_EQ(after->getAtlasIndex(), 4u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(2, 1)), 2u);

    // The same value again changes nothing; GID 0 empties the cell.
    layer->setTileGID(2, CCPoint(2, 1));
    EXPECT_EQ(after->getAtlasIndex(), 4u);
    layer->setTileGID(0, CCPoint(2, 1));
    EXPECT_EQ(quadOf(after), 7);
    expectConsistent(layer);
    EXPECT_EQ(after->getAtlasIndex(), 3u);

    // A cell without a sprite: the quad goes and the later sprites move down.
    layer->removeTileAt(CCPoint(2, 0));
    // Cell 2 came before cell 7, so `after` drops from index 3 to 2, and again to 1 when cell 0
    // goes.
    EXPECT_EQ(quadOf(after), 7);
    expectConsistent(layer);
    EXPECT_EQ(after->getAtlasIndex(), 2u);

    // A cell with a sprite: the sprite goes too.
    layer->removeTileAt(CCPoint(0, 0));
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(quadOf(after), 7);
    expectConsistent(layer);
    EXPECT_EQ(after->getAtlasIndex(), 1u);

    // Replacing a sprite's tile; flags 0 afterwards clear the flips it had.
    layer->setTileGID(1, CCPoint(3, 1), static_cast<ccTMXTileFlags>(H));
    EXPECT_TRUE(after->isFlipX());
    layer->setTileGID(3, CCPoint(3, 1));
    EXPECT_FALSE(after->isFlipX());
    // The image holds two 8-pixel tiles a row, so GID 3 starts the second row at y = 8.
    EXPECT_EQ(after->getTextureRect().origin.y, 8);
    // Replacing a cell without a sprite rewrites its quad in place.
    layer->setTileGID(4, CCPoint(1, 1));
    expectConsistent(layer);
    // Cells 0 and 2 are gone, so cell (1, 1) is quad 0. GID 4 is in the second column, whose left
    // edge is 8 / 16 = 0.5.
    EXPECT_EQ(layer->getTextureAtlas()->getQuads()[0].tl.texCoords.u, 0.5f);

    // Removing tile sprites empties their cells, and only theirs.
    layer->tileAt(CCPoint(0, 2));
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(3, 1)), 0u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 2)), 0u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(3, 2)), 2u);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(TMXLayerTest, FlippedCellsShowTheSameThroughTheirSprite)
{
    struct Case
    {
        unsigned flags;
        float rotation;
        // A diagonal flip is itself a mirror, so D alone takes a quarter turn and a flip, while D
        // | H is two mirrors and thus a plain turn by 90. Turned sprites stand on the centre of
        // the cell, 8 + 4 = 12; the others on its corner, 8.
        bool flipX, flipY, centred;
    } cases[] = {
        {0, 0, false, false, false},     {H, 0, true, false, false},     {V, 0, false, true, false},
        {H | V, 0, true, true, false},   {D, 270, true, false, true},    {D | H, 90, false, false, true},
        {D | V, 270, false, false, true}, {D | H | V, 90, true, false, true},
    };
    for (const Case& c : cases) {
        CCTMXLayer* layer = layerOf({0, 0, 0, 0, 0, 4 | c.flags, 0, 0, 0, 0, 0, 0});
        ASSERT_NE(layer, nullptr);
        // Drawn before tileAt, so the quad comes from the cell's flags with no sprite involved.
        layer->visit();
        const ccV3F_C4B_T2F_Quad drawn = layer->getTextureAtlas()->getQuads()[0];
        CCSprite* tile = layer->tileAt(CCPoint(1, 1));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getRotation(), c.rotation) << std::hex << c.flags;
        EXPECT_EQ(tile->isFlipX(), c.flipX) << std::hex << c.flags;
        EXPECT_EQ(tile->isFlipY(), c.flipY) << std::hex << c.flags;
        EXPECT_EQ(tile->getPosition().x, c.centred ? 12 : 8) << std::hex << c.flags;
        EXPECT_EQ(tile->getPosition().y, c.centred ? 12 : 8) << std::hex << c.flags;
        ccTMXTileFlags flags;
        EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 1), &flags), 4u);
        EXPECT_EQ(static_cast<unsigned>(flags), c.flags);
        // Reading the tile does not change how its cell is drawn.
        layer->visit();
        const ccV3F_C4B_T2F_Quad now = layer->getTextureAtlas()->getQuads()[0];
        const ccV3F_C4B_T2F* before[] = {&drawn.tl, &drawn.bl, &drawn.tr, &drawn.br};
        const ccV3F_C4B_T2F* after[] = {&now.tl, &now.bl, &now.tr, &now.br};
        // Corners of turned sprites pass through floating-point trigonometry and get a tolerance;
        // texture coordinates must match exactly.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(after[k]->vertices.x, before[k]->vertices.x, 1e-4) << std::hex << c.flags;
            EXPECT_NEAR(after[k]->vertices.y, before[k]->vertices.y, 1e-4) << std::hex << c.flags;
            EXPECT_EQ(after[k]->texCoords.u, before[k]->texCoords.u) << std::hex << c.flags;
            EXPECT_EQ(after[k]->texCoords.v, before[k]->texCoords.v) << std::hex << c.flags;
        }
    }
}

TEST_F(TMXLayerTest, CellsOfAnotherTilesetKeepTheirGIDsWithoutQuads)
{
    map = load(tmx::map(tmx::colorsTileset(1)
                        + "<tileset firstgid=\"5\" name=\"c\" tilewidth=\"8\" tileheight=\"8\">"
                          "<image source=\"colors.png\"/></tileset>"
                        + tmx::layer("l", 4, 1, tmx::data({2, 5, 3 | H, 0})), 4, 1));
    ASSERT_NE(map, nullptr) << log;
    CCTMXLayer* layer = map->layerNamed("l");
    // The layer takes the tileset starting at 5, so of its cells only GID 5 gets a quad; 2 and 3
    // belong to the other set and are the two cells in the log.
    EXPECT_EQ(layer->getTileSet()->m_uFirstGid, 5u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 1u);
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMX: Only 1 tileset per layer is supported"});
    EXPECT_NE(log.find("layer 'l' has 2 cells of another tileset"), std::string::npos) << log;
    engine->asserts.clear();

    ccTMXTileFlags flags;
    EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 0)), 2u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(2, 0), &flags), 3u);
    EXPECT_EQ(flags, static_cast<ccTMXTileFlags>(H));
    EXPECT_EQ(layer->tileAt(CCPoint(0, 0)), nullptr);
    expectConsistent(layer);

    // Setting a tile of the layer's own tileset gives the cell a quad; removing a foreign one
    // clears its GID and leaves the quads alone.
    layer->setTileGID(6, CCPoint(0, 0));
    EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 0)), 6u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2u);
    ASSERT_NE(layer->tileAt(CCPoint(0, 0)), nullptr);
    layer->removeTileAt(CCPoint(2, 0));
    EXPECT_EQ(layer->tileGIDAt(CCPoint(2, 0)), 0u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2u);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(TMXLayerTest, CellsPastTheLastTileKeepTheirGIDsAndDrawNothing)
{
    // colors.png holds four tiles: GIDs 1 to 4.
    CCTMXLayer* layer = layerOf({1, 5, 0, 9 | H, 0, 2, 0, 0, 0, 0, 0, 4});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3u);
    const std::string said =
        "layer 'l' has GID 5 past the last of the 4 tiles of its tileset (first GID 1), in 2 cells";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    // The search goes on behind the first message: one line covers both cells and names the GID
    // met first.
    EXPECT_EQ(log.find("past the last", log.find(said) + said.size()), std::string::npos) << log;
    ccTMXTileFlags flags;
    EXPECT_EQ(layer->tileGIDAt(CCPoint(1, 0)), 5u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(3, 0), &flags), 9u);
    EXPECT_EQ(flags, static_cast<ccTMXTileFlags>(H));
    EXPECT_EQ(layer->tileAt(CCPoint(1, 0)), nullptr);
    expectConsistent(layer);

    // Set at run time, such a GID takes the cell's quad and sprite away; the layer has said it.
    StdoutCapture capture;
    ASSERT_NE(layer->tileAt(CCPoint(0, 0)), nullptr);
    // The sprite made just above has to go with the quad, or it would show a tile the cell no
    // longer has.
    layer->setTileGID(7, CCPoint(0, 0));
    EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 0)), 7u);
    EXPECT_EQ(layer->tileAt(CCPoint(0, 0)), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->setTileGID(6, CCPoint(2, 2));
    layer->setTileGID(3, CCPoint(1, 0));  // a tile of the set again
    layer->removeTileAt(CCPoint(3, 0));
    EXPECT_EQ(capture.finish(), "");
    // Three at the start, one less for cell (0, 0), one more for GID 3 at (1, 0); GID 6 in an
    // empty cell and the removal at (3, 0) add or take none.
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3u);
    EXPECT_EQ(layer->tileGIDAt(CCPoint(3, 0)), 0u);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());

    // A layer that had none says so once, at the first.
    CCTMXLayer* clean = layerOf({1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    StdoutCapture second;
    clean->setTileGID(5, CCPoint(0, 1));
    clean->setTileGID(8, CCPoint(1, 1));
    const std::string lines = second.finish();
    EXPECT_NE(lines.find("layer 'l' has GID 5 past the last of the 4 tiles of its tileset (first GID 1), in 1 cell;"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("GID 8"), std::string::npos) << lines;
    expectConsistent(clean);

    // A tileset whose tiles are no size holds no tile: nothing is drawn, and that is said.
    map = load(tmx::map("<tileset firstgid=\"1\" name=\"c\" tilewidth=\"0\" tileheight=\"8\">"
                        "<image source=\"colors.png\"/></tileset>"
                            + tmx::layer("l", 4, 1, tmx::data({1, 2, 0, 1})),
                        4, 1));
    ASSERT_NE(map, nullptr);
    // A tile width of 0 leaves no tile in the set, so even its first GID is past the last.
    EXPECT_EQ(map->layerNamed("l")->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_NE(log.find("has GID 1 past the last of the 0 tiles"), std::string::npos) << log;
}

TEST_F(TMXLayerTest, ALayerInfoResizedAfterReadingMakesAnEmptyLayer)
{
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(
        tmx::map(tmx::colorsTileset() + tmx::layer("l", 4, 3, tmx::data({1, 0, 2, 0, 0, 3, 0, 4, 1, 0, 0, 2}))).c_str(),
        tmx::fixtureDir().c_str());
    ASSERT_NE(info, nullptr);
    CCTMXLayerInfo* layerInfo = static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
    CCTMXTilesetInfo* tileset = static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
    EXPECT_EQ(layerInfo->m_uTilesCount, 12u);
    // A script can set the size: the cells are then not read by it.
    layerInfo->m_tLayerSize = CCSize(400, 300);
    StdoutCapture capture;
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, info);
    const std::string said = capture.finish();
    ASSERT_NE(layer, nullptr);
    // The layer is made here without a map, so the test calls setupTiles itself after create.
    layer->setupTiles();
    EXPECT_NE(said.find("layer 'l' is 400 x 300, but its info holds 12 cells; it is taken as empty"), std::string::npos)
        << said;
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(layer->tileAt(CCPoint(0, 0)), nullptr);
    // Back at its own size, the info's cells make the layer again.
    layerInfo->m_tLayerSize = CCSize(4, 3);
    CCTMXLayer* again = CCTMXLayer::create(tileset, layerInfo, info);
    ASSERT_NE(again, nullptr);
    again->setupTiles();
    EXPECT_EQ(again->getTextureAtlas()->getTotalQuads(), 6u);
    expectConsistent(again);
}

TEST_F(TMXLayerTest, RefusedOperationsChangeNothing)
{
    map = load(tmx::map("<tileset firstgid=\"5\" name=\"c\" tilewidth=\"8\" tileheight=\"8\">"
                        "<image source=\"colors.png\"/></tileset>"
                        + tmx::layer("l", 4, 3, tmx::data({5, 0, 6, 0, 0, 7, 0, 8, 5, 0, 0, 6}))));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = map->layerNamed("l");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain test for below 0 or past the end would let it
    // through; -0.5 cut to an integer would become 0. Column 4 and row 3 are the first values
    // outside.
    for (const CCPoint& p : {CCPoint(-1, 0), CCPoint(4, 0), CCPoint(0, 3), CCPoint(nan, 0), CCPoint(0, -0.5f)}) {
        engine->asserts.clear();
        EXPECT_EQ(layer->tileAt(p), nullptr);
        EXPECT_EQ(layer->tileGIDAt(p), 0u);
        layer->setTileGID(5, p);
        layer->removeTileAt(p);
        EXPECT_EQ(engine->asserts, std::vector<std::string>(4, "TMXLayer: invalid position")) << p.x << "," << p.y;
    }
    // Cells are found by the size they were made for, whatever the layer size is set to.
    engine->asserts.clear();
    // (50, 50) fits the new size but not the 4 x 3 cells held, so it must be refused. The true
    // size is put back below before the consistency check.
    layer->setLayerSize(CCSize(100, 100));
    EXPECT_EQ(layer->tileGIDAt(CCPoint(50, 50)), 0u);
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMXLayer: invalid position"});
    layer->setLayerSize(CCSize(4, 3));

    engine->asserts.clear();
    // GID 3 is below the first GID 5 of the tileset, which is refused, unlike a GID past the last
    // tile.
    layer->setTileGID(3, CCPoint(1, 0));
    layer->addChild(CCSprite::createWithTexture(layer->getTexture()), 0, 1);
    layer->removeChild(CCSprite::create(), true);
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{
                                   "TMXLayer: invalid gid",
                                   "addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:",
                                   "Tile does not belong to TMXLayer"}));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    expectConsistent(layer);

    engine->asserts.clear();
    // After this the cell lookups are refused, but the quads stay and are still drawn.
    layer->releaseMap();
    EXPECT_EQ(layer->tileAt(CCPoint(0, 0)), nullptr);
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMXLayer: the tiles map has been released"});
    layer->visit();  // still draws what it has
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 6u);
}

TEST_F(TMXLayerTest, PositionsByOrientation)
{
    // Positions count from the bottom. For 10 rows, orthogonal cell (0, 0) has y = (10 - 0 - 1) *
    // 32 = 288. Isometric (0, 0) has x = 32 * (10 + 0 - 0 - 1) = 288 and y = 16 * (20 - 0 - 0 - 2)
    // = 288. Hexagonal columns are 3/4 of a tile apart, so column 1 is at 24, with y = 288 - 16 =
    // 272.
    struct Case
    {
        const char* orientation;
        int tw, th;
        CCPoint cell, expected;
    } cases[] = {
        {"orthogonal", 32, 32, CCPoint(0, 0), CCPoint(0, 288)},
        {"orthogonal", 32, 32, CCPoint(3, 9), CCPoint(96, 0)},
        {"isometric", 64, 32, CCPoint(0, 0), CCPoint(288, 288)},
        {"hexagonal", 32, 32, CCPoint(0, 0), CCPoint(0, 288)},
        {"hexagonal", 32, 32, CCPoint(1, 0), CCPoint(24, 272)},  // odd columns half a tile lower
        {"hexagonal", 32, 32, CCPoint(2, 0), CCPoint(48, 288)},
    };
    for (const Case& c : cases) {
        CCTMXLayer* layer = layerOf(std::vector<uint32_t>(100, 1), "", c.orientation, 10, 10, c.tw, c.th);
        ASSERT_NE(layer, nullptr);
        const CCPoint p = layer->positionAt(c.cell);
        EXPECT_EQ(p.x, c.expected.x) << c.orientation << " " << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(p.y, c.expected.y) << c.orientation << " " << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(layer->getContentSize().width, 10.0f * c.tw);
    }
}

TEST_F(TMXLayerTest, VertexZFromLayerProperties)
{
    // Automatic depth follows the row: cell (2, 3) in 10 rows gets -(10 - 3) = -7. The alpha-test
    // shader goes with the automatic depth; a fixed depth, or cc_alpha_func by itself, does not
    // select it.
    struct Case
    {
        const char* properties;
        float z;
        bool alphaTest;
    } cases[] = {
        {"<property name=\"cc_vertexz\" value=\"automatic\"/><property name=\"cc_alpha_func\" value=\"0.5\"/>", -7, true},
        {"<property name=\"cc_vertexz\" value=\"-5\"/>", -5, false},
        {"<property name=\"cc_alpha_func\" value=\"0.5\"/>", 0, false},
    };
    for (const Case& c : cases) {
        CCTMXLayer* layer = layerOf(std::vector<uint32_t>(100, 1), std::string("<properties>") + c.properties + "</properties>",
                                    "orthogonal", 10, 10, 8, 8);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->tileAt(CCPoint(2, 3))->getVertexZ(), c.z) << c.properties;
        EXPECT_EQ(layer->getShaderProgram() ==
                      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest),
                  c.alphaTest)
            << c.properties;
    }
}

TEST_F(TMXLayerTest, LayerOffsetInTiles)
{
    map = load(tmx::map(tmx::colorsTileset() + tmx::layer("l", 4, 3, tmx::data(std::vector<uint32_t>(12, 1)),
                                                          " x=\"2\" y=\"1\"")));
    ASSERT_NE(map, nullptr);
    // Two tiles of 8 pixels to the right give 16; one tile down gives -8, as y grows upwards.
    EXPECT_EQ(map->layerNamed("l")->getPosition().x, 16);
    EXPECT_EQ(map->layerNamed("l")->getPosition().y, -8);
}

TEST_F(TMXLayerTest, MoreTilesThanOneBlockOfShortIndicesDraw)
{
    // 200 x 100 cells: the last quads lie past the first 16,384.
    std::vector<uint32_t> cells(200 * 100, 1);
    cells.back() = 2;
    CCTMXLayer* layer = layerOf(cells, "", "orthogonal", 200, 100, 8, 8);
    ASSERT_NE(layer, nullptr);
    // A 16-bit index reaches 65,536 vertices, which is 16,384 quads of four, so 20,000 quads need
    // more than one block.
    ASSERT_EQ(layer->getTextureAtlas()->getTotalQuads(), 20000u);
    // Shifts the layer left by 1536, which brings columns 192 to 199 to x = 0 to 63. Pixel (60, 4)
    // falls in column 199 of the bottom row, (52, 4) in column 198, and (4, 60) in column 192 of
    // row 92, cell 18,592; each is past the first 16,384.
    layer->setPosition(CCPoint(-(200 * 8 - 64), 0));
    clear();
    layer->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(60, 4).near({0, 255, 0, 255})) << HeadlessGL::pixel(60, 4);
    EXPECT_TRUE(HeadlessGL::pixel(52, 4).near({255, 0, 0, 255})) << HeadlessGL::pixel(52, 4);
    EXPECT_TRUE(HeadlessGL::pixel(4, 60).near({255, 0, 0, 255})) << HeadlessGL::pixel(4, 60);
}

// Many edits in random order over one layer with many tile sprites: each cell keeps its one
// sprite, and quads, cells and atlas indexes stay together.
TEST_F(TMXLayerTest, ManyEditsKeepEachCellsOneSprite)
{
    const int w = 40, h = 30;
    // A fixed seed, used without a distribution class, gives the same sequence with any standard
    // library, so a failing step can be repeated.
    std::mt19937 random(11);
    std::vector<uint32_t> cells(w * h);
    for (uint32_t& cell : cells)
    {
        cell = random() % 3 == 0 ? 0 : 1 + random() % 4;
    }
    CCTMXLayer* layer = layerOf(cells, "", "orthogonal", w, h, 8, 8);
    ASSERT_NE(layer, nullptr);
    // What the layer should hold: cell number to the sprite tileAt gave for it. The edits below
    // update it alongside the layer.
    std::map<int, CCScopedRef<CCSprite>> sprites;  // held, so a freed one's address is not reused
    for (int step = 0; step < 6000; ++step)
    {
        const int z = static_cast<int>(random() % (w * h));
        const CCPoint at(static_cast<float>(z % w), static_cast<float>(z / w));
        const unsigned what = random() % 10;
        if (what < 4)
        {
            CCSprite* tile = layer->tileAt(at);
            if (layer->tileGIDAt(at) == 0)
            {
                EXPECT_EQ(tile, nullptr) << step;
            }
            else if (sprites.count(z))
            {
                EXPECT_EQ(tile, sprites[z].get()) << step;
            }
            else
            {
                ASSERT_NE(tile, nullptr) << step;
                // The layer may drop its sprite in a later step, so the map needs a reference of
                // its own.
                tile->retain();
                sprites[z] = CCScopedRef<CCSprite>(tile);
            }
        }
        else if (what < 7)
        {
            const unsigned gid = random() % 5;
            layer->setTileGID(gid, at);
            if (gid == 0)
            {
                sprites.erase(z);
            }
        }
        else if (what < 9)
        {
            layer->removeTileAt(at);
            sprites.erase(z);
        }
        else if (sprites.count(z))
        {
            // Goes in from the sprite's side: the layer has to empty the cell although none of its
            // own cell calls is used.
            sprites[z]->removeFromParentAndCleanup(true);
            sprites.erase(z);
            EXPECT_EQ(layer->tileGIDAt(at), 0u) << step;
        }
        if (step % 1000 == 999)
        {
            ASSERT_EQ(layer->getChildrenCount(), sprites.size()) << step;
            expectConsistent(layer);
        }
    }
    for (auto& held : sprites)
    {
        EXPECT_EQ(held.second->getParent(), layer);
        EXPECT_EQ(held.second->getTag(), held.first);
    }
    EXPECT_TRUE(engine->asserts.empty());
}

// A tile sprite is its cell's, whatever tag a script gives it.
TEST_F(TMXLayerTest, ATileSpriteWithAnotherTagStaysItsCells)
{
    CCTMXLayer* layer = layerOf({1, 0, 2, 0, 0, 3, 0, 4, 1, 0, 0, 2});
    ASSERT_NE(layer, nullptr);
    CCSprite* tile = layer->tileAt(CCPoint(1, 1));
    CCSprite* other = layer->tileAt(CCPoint(3, 1));
    ASSERT_NE(tile, nullptr);
    // A search by tag would now find two sprites for cell 7 and none for cell 5.
    tile->setTag(7);  // the cell of `other`
    EXPECT_EQ(layer->tileAt(CCPoint(1, 1)), tile);
    EXPECT_EQ(layer->tileAt(CCPoint(3, 1)), other);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    layer->removeTileAt(CCPoint(1, 1));
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), layer);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());
}


// Tiles twice as tall as the map's cells cover the lower half of the row above them, so the
// order the quads are drawn in shows. A layer whose tiles were placed one by one in a shuffled
// order (some removed and placed again on the way) draws what the layer loaded with them draws.
TEST_F(TMXLayerTest, TilesPlacedInAnyOrderDrawAsLoaded)
{
    // The 16 x 16 image gives one row of two such tiles, hence GIDs 1 and 2 below.
    const std::string tall =
        "<tileset firstgid=\"1\" name=\"tall\" tilewidth=\"8\" tileheight=\"16\"><image source=\"colors.png\"/></tileset>";
    const int w = 6, h = 5;
    std::vector<uint32_t> cells(w * h);
    for (int i = 0; i < w * h; ++i)
        cells[i] = i % 7 == 3 ? 0 : 1 + (i * 5 + i / w) % 2;
    const auto image = [](CCTMXLayer* layer) {
        clear();
        layer->visit();
        glFinish();
        std::vector<Rgba> pixels;
        // The layer covers 48 pixels across and 5 * 8 + 8 = 48 up, counting the overhang of the
        // top row; 56 adds a margin.
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x)
                pixels.push_back(HeadlessGL::pixel(x, y));
        return pixels;
    };
    CCTMXTiledMap* loaded = load(tmx::map(tall + tmx::layer("l", w, h, tmx::data(cells)), w, h, 8, 8));
    ASSERT_NE(loaded, nullptr) << log;
    const std::vector<Rgba> expected = image(loaded->layerNamed("l"));

    std::vector<uint32_t> none(w * h, 0);
    none.back() = 1;  // a layer with a tile loads its tileset's texture
    CCTMXTiledMap* placed = load(tmx::map(tall + tmx::layer("l", w, h, tmx::data(none)), w, h, 8, 8));
    ASSERT_NE(placed, nullptr) << log;
    CCTMXLayer* layer = placed->layerNamed("l");
    std::vector<int> order(w * h);
    for (int i = 0; i < w * h; ++i)
        order[i] = i;
    // std::shuffle may give another order with another library; the picture must be the same for
    // any of them.
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (size_t k = 0; k < order.size(); ++k)
    {
        const CCPoint at(static_cast<float>(order[k] % w), static_cast<float>(order[k] / w));
        layer->setTileGID(cells[order[k]], at);
        if (k % 4 == 1)
        {
            // One placed before goes and comes back.
            const CCPoint back(static_cast<float>(order[k / 2] % w), static_cast<float>(order[k / 2] / w));
            // k / 2 is below k here (5 gives 2), so this cell has had its turn already.
            layer->removeTileAt(back);
            layer->setTileGID(cells[order[k / 2]], back);
        }
        // A draw halfway makes the remaining edits start from quads already put in cell order.
        if (k == order.size() / 2)
            layer->visit();
    }
    const std::vector<Rgba> drawn = image(layer);
    int differing = 0;
    // Counts instead of failing per pixel, which could give 56 * 56 = 3136 messages.
    for (size_t i = 0; i < expected.size(); ++i)
        differing += !drawn[i].near(expected[i]);
    EXPECT_EQ(0, differing);
    expectConsistent(layer);
    EXPECT_TRUE(engine->asserts.empty());
}

}  // namespace
