/*
 * Builds small TGA maps in memory, writes them to the fixture's directory and loads them through
 * CCTileMapAtlas::create, then checks quads, texture coordinates, cell access, refusals and drawn
 * pixels. SetUp makes the tile images first; map() then turns Cells into a file by way of tga(). A
 * cell's red value is its tile number, and red 0 marks an empty cell that gets no quad. Refusals
 * show up either in captured stdout or in engine->asserts, which is cleared before the checks that
 * read it.
 */
#include "tilemap_parallax_nodes/CCTileMapAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::StdoutCapture;

namespace {

/** Cells of a map image, row y = 0 first: red, green, blue per cell. */
struct Cells
{
    // Must satisfy width * height == rgb.size(): tga() writes the header from these two and the
    // pixels from rgb without comparing them. Cell (x, y) is rgb[x + y * width].
    int width, height;
    std::vector<ccColor3B> rgb;
};

/** An uncompressed true-colour TGA, bottom row first, with pixels stored blue first. */
std::string tga(const Cells& cells, int depth = 24)
{
    // The zeroed header means no ID field, no colour map and a bottom-left origin, which is why
    // row y = 0 can be written first. Type 2 is uncompressed true-colour.
    std::string out(18, '\0');
    out[2] = 2;
    // Sizes are little-endian 16-bit values: a width of 300 is stored as 0x2C, 0x01.
    out[12] = static_cast<char>(cells.width & 0xFF);
    out[13] = static_cast<char>(cells.width >> 8);
    out[14] = static_cast<char>(cells.height & 0xFF);
    out[15] = static_cast<char>(cells.height >> 8);
    out[16] = static_cast<char>(depth);
    for (const ccColor3B& c : cells.rgb)
    {
        // Two bytes per pixel keep the data length right for the depth; the colour is not packed
        // properly, as this depth is only used to be refused.
        if (depth == 16)
        {
            out += {static_cast<char>(c.r), 0};
            continue;
        }
        out += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
        // The extra byte shows whether the loader steps four bytes per pixel: with a step of
        // three, the second cell of a {1, 0, 0}, {2, 0, 0} map would read red 0.
        if (depth == 32)
            out += '\x7f';
    }
    return out;
}

class TileMapAtlasTest : public lantern::test::DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before dir is used.
        if (HasFatalFailure())
            return;
        // Tile image: 8 x 2 tiles of 4 x 4 pixels; tile n is grey n * 10, opaque.
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 8; y++)
        {
            for (int x = 0; x < 32; x++)
            {
                // For example x = 9, y = 5 lies in column 2 of row 1, tile 10, so grey 100. The
                // last tile, 15, gives 150 and still fits a byte.
                unsigned char v = static_cast<unsigned char>(((y / 4) * 8 + x / 4) * 10);
                pixels.insert(pixels.end(), {v, v, v, 255});
            }
        }
        writeImage("tiles.png", pixels, 32, 8);
        // Two pixels wide, so not even one 4-pixel tile fits across it.
        writeImage("narrow.png", std::vector<unsigned char>(2 * 8 * 4, 255), 2, 8);
    }
    void writeImage(const std::string& name, std::vector<unsigned char> rgba, int w, int h)
    {
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, w, h, 8));
        ASSERT_TRUE(image.saveToFile(dir.file(name).c_str(), false));
    }
    CCTileMapAtlas* map(const Cells& cells, int tileSize = 4, int depth = 24, const char* tiles = "tiles.png")
    {
        // Every call overwrites the same map.tga. The result is null when the map is refused, so
        // tests check it before use.
        dir.write("map.tga", tga(cells, depth));
        return CCTileMapAtlas::create(tiles, "map.tga", tileSize, tileSize);
    }
    static CCPoint corner(CCTileMapAtlas* m, unsigned int index)
    {
        // The index is not checked here; it must be below the atlas's getTotalQuads().
        const ccV3F_C4B_T2F_Quad& q = m->getTextureAtlas()->getQuads()[index];
        return CCPoint(q.bl.vertices.x, q.bl.vertices.y);
    }
};

const ccColor3B kEmpty = {0, 0, 0};

// GCC 12 at -O2 takes the vectors of this case table's aggregate initialisation for maybe
// uninitialised (a false positive inside the standard vector).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST_F(TileMapAtlasTest, OneQuadPerNonEmptyCellNumberedColumnByColumn)
{
    // Cells are listed row by row but quads come column by column. In "all four" the second cell
    // listed is (1, 0), yet the second quad is cell (0, 1), with its corner at (0, 4).
    struct Case
    {
        const char* name;
        Cells cells;
        std::vector<CCPoint> corners;  // bottom-left corner of each quad, in atlas order
    } cases[] = {
        {"two cells on the diagonal", {2, 2, {{1, 0, 0}, kEmpty, kEmpty, {2, 0, 0}}}, {{0, 0}, {4, 4}}},
        {"all four", {2, 2, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}}, {{0, 0}, {0, 4}, {4, 0}, {4, 4}}},
        {"three by one", {3, 1, {kEmpty, {5, 0, 0}, {6, 0, 0}}}, {{4, 0}, {8, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCTileMapAtlas* m = map(c.cells);
        ASSERT_NE(m, nullptr);
        // Fatal, because the loop below would otherwise read quads past the end.
        ASSERT_EQ(m->getTextureAtlas()->getTotalQuads(), c.corners.size());
        EXPECT_EQ(m->getTextureAtlas()->getCapacity(), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); i++)
        {
            EXPECT_EQ(corner(m, static_cast<unsigned int>(i)).x, c.corners[i].x) << i;
            EXPECT_EQ(corner(m, static_cast<unsigned int>(i)).y, c.corners[i].y) << i;
        }
        EXPECT_EQ(m->getContentSize().width, c.cells.width * 4);
        EXPECT_EQ(m->getContentSize().height, c.cells.height * 4);
    }
}
#pragma GCC diagnostic pop

TEST_F(TileMapAtlasTest, TileNumbersPickTilesRowByRowFromTheTopLeft)
{
    // Eight tiles per row: tile 10 is column 2 of row 1.
    CCTileMapAtlas* m = map({1, 1, {{10, 0, 0}}});
    ASSERT_NE(m, nullptr);
    const ccV3F_C4B_T2F_Quad& q = m->getTextureAtlas()->getQuads()[0];
    // The image is 32 x 8 pixels, so the tile spans u from 8/32 to 12/32 and v from 4/8 to 8/8,
    // with v growing downwards.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.375f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 1.0f);
}

TEST_F(TileMapAtlasTest, CellsReadAndReTileButEmptyCellsStayEmpty)
{
    CCTileMapAtlas* m = map({2, 2, {{1, 20, 30}, kEmpty, kEmpty, {2, 0, 0}}});
    ASSERT_NE(m, nullptr);
    ccColor3B t = m->tileAt(CCPoint(0, 0));
    EXPECT_EQ(t.r, 1);
    EXPECT_EQ(t.g, 20);
    EXPECT_EQ(t.b, 30);

    m->setTile({9, 1, 2}, CCPoint(1, 1));
    EXPECT_EQ(m->tileAt(CCPoint(1, 1)).r, 9);
    // Quad 1 belongs to cell (1, 1), as the two empty cells take no index. Tile 9 starts at pixel
    // 4 of 32, hence 0.125.
    EXPECT_FLOAT_EQ(m->getTextureAtlas()->getQuads()[1].tl.texCoords.u, 0.125f);  // tile 9: column 1

    StdoutCapture capture;
    // Cell (1, 0) has no quad to change, so the call only logs, and both the cell and the quad
    // count stay as they were.
    m->setTile({3, 0, 0}, CCPoint(1, 0));
    EXPECT_NE(capture.finish().find("Lantern: Value.r must be non 0."), std::string::npos);
    EXPECT_EQ(m->tileAt(CCPoint(1, 0)).r, 0);
    EXPECT_EQ(m->getTextureAtlas()->getTotalQuads(), 2u);

    struct Case
    {
        CCPoint cell;
        const char* message;
    } refused[] = {{{-1, 0}, "Invalid position.x"}, {{2, 0}, "Invalid position.x"}, {{0, -1}, "Invalid position.y"},
                   {{0, 2}, "Invalid position.y"}};
    for (const Case& c : refused)
    {
        engine->asserts.clear();
        EXPECT_EQ(m->tileAt(c.cell).r, 0);
        m->setTile({5, 0, 0}, c.cell);
        // The message is expected twice, once from tileAt and once from setTile. The recorded
        // assertion does not end the test, so the red 0 returned by tileAt can be checked too.
        EXPECT_EQ(engine->asserts, (std::vector<std::string>{c.message, c.message}));
    }
    engine->asserts.clear();
    m->setTile(kEmpty, CCPoint(0, 0));
    EXPECT_TRUE(asserted("R component must be non 0"));
    EXPECT_EQ(m->tileAt(CCPoint(0, 0)).r, 1);

    // Drops the cell data, so this has to come after all the other reads.
    m->releaseMap();
    engine->asserts.clear();
    m->tileAt(CCPoint(0, 0));
    EXPECT_TRUE(asserted("tgaInfo must not be nil"));
}

TEST_F(TileMapAtlasTest, MapsThatCannotBeReadAreRefused)
{
    const Cells two = {2, 1, {{1, 0, 0}, {2, 0, 0}}};
    // The truncated case keeps the 18-byte header and 2 of the 6 pixel bytes; "hello" is shorter
    // than a header.
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* tiles;
        const char* log;  // or the assertion when it starts with "TileMapAtlasLoadTGA"
    } cases[] = {
        {"16-bit pixels", tga(two, 16), "tiles.png", "has 16 bits per pixel"},
        {"truncated pixels", tga(two).substr(0, 20), "tiles.png", "TileMapAtlasLoadTGA : TileMapAtlas cannot load TGA file"},
        {"not a TGA", "hello", "tiles.png", "TileMapAtlasLoadTGA : TileMapAtlas cannot load TGA file"},
        {"tile image narrower than a tile", tga(two), "narrow.png", "narrower than one tile"},
        {"no tile image", tga(two), "missing.png", "Could not initialize CCAtlasNode"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine->asserts.clear();
        dir.write("bad.tga", c.bytes);
        StdoutCapture capture;
        EXPECT_EQ(CCTileMapAtlas::create(c.tiles, "bad.tga", 4, 4), nullptr);
        std::string log = capture.finish();
        // rfind from position 0 is a starts-with test that picks where to look for the text.
        if (std::string(c.log).rfind("TileMapAtlasLoadTGA", 0) == 0)
            EXPECT_TRUE(asserted(c.log));
        else
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
    EXPECT_EQ(CCTileMapAtlas::create("tiles.png", "absent.tga", 4, 4), nullptr);

    // 32-bit pixels lose their alpha and load.
    CCTileMapAtlas* m = map(two, 4, 32);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tileAt(CCPoint(1, 0)).r, 2);
    EXPECT_EQ(m->getTextureAtlas()->getTotalQuads(), 2u);
}

TEST_F(TileMapAtlasTest, DrawsEachCellsTileInItsPlace)
{
    // Scaled to 16 points a cell: cell (0, 0) shows tile 3 (grey 30) and cell (1, 1) tile 12 (grey 120).
    CCTileMapAtlas* m = map({2, 2, {{3, 0, 0}, kEmpty, kEmpty, {12, 0, 0}}});
    ASSERT_NE(m, nullptr);
    m->setScale(4);
    // Nearest-pixel sampling keeps the enlarged tile from blending with its neighbours' greys.
    m->getTexture()->setAliasTexParameters();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m->visit();
    // The samples are cell centres: 8 and 24 with 16-point cells. Pixel (24, 8) lies in empty cell
    // (1, 0) and must keep the red clear colour.
    EXPECT_TRUE(HeadlessGL::pixel(8, 8).near({30, 30, 30, 255})) << HeadlessGL::pixel(8, 8);
    EXPECT_TRUE(HeadlessGL::pixel(24, 24).near({120, 120, 120, 255})) << HeadlessGL::pixel(24, 24);
    EXPECT_TRUE(HeadlessGL::pixel(24, 8).near({255, 0, 0, 255})) << HeadlessGL::pixel(24, 8);
}

}  // namespace
