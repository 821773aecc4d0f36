/*
 * Feeds TMX text and files to CCTMXMapInfo and checks the records it leaves behind: layers with
 * decoded cells, tilesets, object groups and property dictionaries. The fixture's parse and
 * parseFile capture what the reader prints into log and return the map, and the small helpers then
 * read single records out of it; assertions are collected by the script engine installed for each
 * fixture test. Much of the input is damaged on purpose, and the rule checked throughout is that a
 * layer gets either correct cells or a null cell pointer, with later layers unaffected. The file
 * tests extend the fixture with a temporary directory for maps and external tilesets.
 */
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TMXTestSupport.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "support/RecordingScriptEngine.h"
#include "support/ScopedLogLevel.h"
#include "support/ScopedSetting.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class TMXReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { engine = RecordingScriptEngine::install(); }
    // The tests never release the maps they parse. Purging the pool here frees the autoreleased
    // objects, so pointers into a map stay usable until the end of a test.
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    /** Parses the text, keeping everything logged in `log`. */
    CCTMXMapInfo* parse(const std::string& text, const char* resources = "res")
    {
        // Each call replaces log, so a message must be checked before the next parse. Maps
        // returned by earlier calls remain usable.
        StdoutCapture capture;
        CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(text.c_str(), resources);
        log = capture.finish();
        return info;
    }
    CCTMXLayerInfo* layerAt(CCTMXMapInfo* info, unsigned int i)
    {
        return static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(i));
    }
    // The record holds a bare pointer without a length, so the count comes from the layer size. A
    // null pointer gives an empty list, which differs from any expected cells and needs no
    // separate check.
    std::vector<uint32_t> cells(CCTMXLayerInfo* layer)
    {
        const size_t n = static_cast<size_t>(layer->m_tLayerSize.width * layer->m_tLayerSize.height);
        return layer->m_pTiles ? std::vector<uint32_t>(layer->m_pTiles, layer->m_pTiles + n) : std::vector<uint32_t>();
    }
    // Null dictionary, absent key and non-string value all give the marker, which keeps them
    // distinct from an attribute stored as an empty string.
    static std::string str(CCDictionary* dict, const char* key)
    {
        CCString* s = dict ? dynamic_cast<CCString*>(dict->objectForKey(std::string(key))) : nullptr;
        return s ? s->getCString() : "<none>";
    }
    static CCDictionary* lastObject(CCTMXObjectGroup* group)
    {
        return static_cast<CCDictionary*>(group->getObjects()->lastObject());
    }
    RecordingScriptEngine* engine = nullptr;
    std::string log;
};

// Twelve cells for a 4 by 3 layer, 48 bytes when encoded. The last one has its top bit set, so a
// comparison after decoding shows that all 32 bits survive, flip flag included.
const std::vector<uint32_t> k12 = {1, 2, 3, 4, 2, 3, 4, 1, 3, 4, 1, 0x80000002};

TEST(TMXTilesetInfoTest, RectForGID)
{
    // First row, worked through: (130 - 2 * 1 + 2) / (32 + 2) gives 3 whole columns. GID 6 with
    // first GID 1 is index 5, so column 2 and row 1; x is 2 * 34 + 1 = 69 and y is 1 * 34 + 1 =
    // 35. In the last row the margins exceed the image, and index 1 lands at 32 + 8 = 40.
    struct Case
    {
        float tile, imageWidth;
        unsigned spacing, margin, gid;
        float x, y;
    } cases[] = {
        {32, 130, 2, 1, 6, 69, 35},                              // 3 columns
        {32, 130, 2, 1, 6 | kCCTMXTileHorizontalFlag, 69, 35},   // flags ignored
        {32, 0, 0, 0, 4, 96, 0},                                 // no image size yet: one row
        {0, 64, 0, 0, 3, 0, 0},                                  // no tile width: no columns, no division
        {32, 10, 0, 8, 2, 40, 8},                                // negative count: one row
    };
    for (const Case& c : cases) {
        CCTMXTilesetInfo info;
        info.m_uFirstGid = 1;
        info.m_tTileSize = CCSize(c.tile, c.tile);
        info.m_uSpacing = c.spacing;
        info.m_uMargin = c.margin;
        info.m_tImageSize = CCSize(c.imageWidth, 64);
        const CCRect r = info.rectForGID(c.gid);
        EXPECT_EQ(r.origin.x, c.x) << c.gid << " in " << c.imageWidth;
        EXPECT_EQ(r.origin.y, c.y) << c.gid << " in " << c.imageWidth;
        EXPECT_EQ(r.size.width, c.tile);
    }
}

TEST(TMXRecordsTest, ConstructorsSetEveryField)
{
    CCTMXLayerInfo layer;
    // The range starts out empty, with the minimum far above the maximum, so the first GID taken
    // in can set both ends.
    EXPECT_EQ(layer.m_uMinGID, 100000u);
    EXPECT_EQ(layer.m_uMaxGID, 0u);
    EXPECT_TRUE(layer.m_bOwnTiles);
    EXPECT_TRUE(layer.m_bVisible);
    EXPECT_EQ(layer.m_cOpacity, 255);
    EXPECT_EQ(layer.m_pTiles, nullptr);
    ASSERT_NE(layer.getProperties(), nullptr);

    CCTMXMapInfo map;
    EXPECT_EQ(map.getOrientation(), CCTMXOrientationOrtho);
    EXPECT_EQ(map.getParentElement(), TMXPropertyNone);
    EXPECT_EQ(map.getParentGID(), 0u);
    EXPECT_EQ(map.getLayerAttribs(), 0);
    // A map record made by its constructor alone has no arrays or dictionaries yet, unlike a layer
    // record.
    EXPECT_EQ(map.getLayers(), nullptr);
    EXPECT_EQ(map.getProperties(), nullptr);

    // Setting the held dictionary again keeps it alive.
    CCDictionary* dict = new CCDictionary();
    // The map's reference brings the count to 2 and the release below takes it back to 1. Setting
    // the same dictionary again must therefore retain before it releases, or the count would touch
    // 0 and destroy it.
    map.setProperties(dict);
    dict->release();
    map.setProperties(dict);
    EXPECT_EQ(map.getProperties()->retainCount(), 1u);
}

TEST(TMXRecordsTest, LayerInfoFreesOnlyCellsItOwns)
{
    // One block passes first through a record that only borrows it, then through one that owns it,
    // which is the default.
    unsigned int* tiles = static_cast<unsigned int*>(malloc(16));
    {
        CCTMXLayerInfo layer;
        layer.m_pTiles = tiles;
        layer.m_bOwnTiles = false;
    }
    tiles[0] = 7;  // still ours: ASan reports a use after free otherwise
    CCTMXLayerInfo* owner = new CCTMXLayerInfo();
    owner->m_pTiles = tiles;
    owner->release();  // frees it; LSan reports a leak otherwise
}

TEST_F(TMXReaderTest, MapAttributesAndLayerFlags)
{
    CCTMXMapInfo* info = parse(
        "<map orientation=\"diagonal\" width=\"5\" height=\"6\" tilewidth=\"16\" tileheight=\"12\">"
        + tmx::layer("a", 1, 1, "") + tmx::layer("b", 1, 1, "", " visible=\"false\" opacity=\"0.5\"")
        + tmx::layer("c", 1, 1, "", " visible=\"0\" opacity=\"0\"") + tmx::layer("d", 1, 1, "", " opacity=\"2\"")
        + tmx::layer("e", 1, 1, "", " opacity=\"-0.5\" x=\"2\" y=\"-1\"") + "</map>");
    ASSERT_NE(info, nullptr);
    // The version changes nothing read: a debug line only.
    EXPECT_EQ(log.find("Unsupported TMX version"), std::string::npos) << log;
    {
        ScopedLogLevel debug;
        parse("<map version=\"1.2\"/>");
        EXPECT_NE(log.find("Lantern: TMXFormat: Unsupported TMX version: 1.2\n"), std::string::npos) << log;
    }
    // The parse in the block above has replaced log, so this message comes from the map that gives
    // no orientation at all; info still points to the first map.
    EXPECT_NE(log.find("Lantern: TMXFomat: Unsupported orientation: 0"), std::string::npos) << log;
    EXPECT_EQ(info->getOrientation(), CCTMXOrientationOrtho);
    EXPECT_EQ(info->getMapSize().width, 5);
    EXPECT_EQ(info->getTileSize().height, 12);
    // Opacity is scaled to 255, cut to a whole number and clamped: 0.5 gives 127, 2 gives 255 and
    // -0.5 gives 0. Only a visible value of 0 hides a layer; the second one says false and stays
    // visible.
    struct Expect
    {
        bool visible;
        int opacity;
    } expect[] = {{true, 255}, {true, 127}, {false, 0}, {true, 255}, {true, 0}};
    ASSERT_EQ(info->getLayers()->count(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(layerAt(info, i)->m_bVisible, expect[i].visible) << i;
        EXPECT_EQ(layerAt(info, i)->m_cOpacity, expect[i].opacity) << i;
    }
    EXPECT_EQ(layerAt(info, 4)->m_tOffset.x, 2);
    EXPECT_EQ(layerAt(info, 4)->m_tOffset.y, -1);

    const std::pair<const char*, int> words[] = {
        {"orthogonal", CCTMXOrientationOrtho}, {"isometric", CCTMXOrientationIso}, {"hexagonal", CCTMXOrientationHex}};
    for (const auto& w : words) {
        CCTMXMapInfo* m = parse(std::string("<map version=\"1.0\" orientation=\"") + w.first + "\"/>");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getOrientation(), w.second) << w.first;
        EXPECT_EQ(log, "");
    }
}

TEST_F(TMXReaderTest, ObjectsPolygonsAndOffsets)
{
    CCTMXMapInfo* info = parse(tmx::map(
        "<objectgroup name=\"g\">"
        "<object name=\"box\" x=\"10\" y=\"20\" height=\"16\"/>"
        "<object x=\"10\" y=\"20\" type=\"t\"><property name=\"name\" value=\"renamed\"/>"
        "<property name=\"p\" value=\"1\"/><property name=\"p\" value=\"2\"/></object>"
        "</objectgroup>"
        "<objectgroup name=\"shifted\" x=\"2\" y=\"1\">"
        "<object x=\"10\" y=\"0\"><polygon points=\"0,0 32,0 32,32 7  5,\"/></object>"
        "</objectgroup>",
        10, 10, 32, 32));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups()->count(), 2u);
    CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    CCDictionary* box = g->objectNamed("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(str(box, "x"), "10");
    // TMX measures y downwards from the top, the stored value upwards from the bottom to the
    // object's lower edge. The map is 10 * 32 = 320 high, so 320 - 20 - 16 = 284; the second
    // object has no height and gets 320 - 20 = 300.
    EXPECT_EQ(str(box, "y"), "284");
    EXPECT_EQ(str(box, "height"), "16");
    // An attribute the element lacks is stored as an empty string, not left out.
    EXPECT_EQ(str(box, "width"), "");
    EXPECT_EQ(str(box, "gid"), "");
    CCDictionary* second = static_cast<CCDictionary*>(g->getObjects()->objectAtIndex(1));
    EXPECT_EQ(str(second, "y"), "300");
    // A property shares the dictionary with the attributes, so it can replace the object's name,
    // and of two equal properties the later one wins.
    EXPECT_EQ(str(second, "name"), "renamed");
    EXPECT_EQ(str(second, "p"), "2");
    EXPECT_EQ(str(second, "type"), "t");

    CCTMXObjectGroup* shifted = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(1));
    // The group offset is given in tiles: 2 * 32 = 64 and 1 * 32 = 32. It is added to each
    // object's x, so 10 becomes 74.
    EXPECT_EQ(shifted->getPositionOffset().x, 64);
    EXPECT_EQ(shifted->getPositionOffset().y, 32);
    CCDictionary* poly = static_cast<CCDictionary*>(shifted->getObjects()->objectAtIndex(0));
    EXPECT_EQ(str(poly, "x"), "74");
    CCArray* points = dynamic_cast<CCArray*>(poly->objectForKey(std::string("points")));
    ASSERT_NE(points, nullptr);
    // Points get the group offset but neither the object's own position nor a flip of y: 32,32
    // becomes 96 and 64. Text is split at each single space, so the double space yields a point
    // with no coordinates. A lone 7 or a trailing comma leaves y absent: 7 + 64 = 71 and 5 + 64 =
    // 69.
    const char* expect[][2] = {{"64", "32"}, {"96", "32"}, {"96", "64"}, {"71", "<none>"}, {"<none>", "<none>"},
                               {"69", "<none>"}};
    ASSERT_EQ(points->count(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        CCDictionary* p = static_cast<CCDictionary*>(points->objectAtIndex(i));
        EXPECT_EQ(str(p, "x"), expect[i][0]) << i;
        EXPECT_EQ(str(p, "y"), expect[i][1]) << i;
    }

    // The XML parser refuses a repeated attribute; handed one directly, the first value counts.
    const char* twice[] = {"name", "first", "name", "second", nullptr};
    // Attributes arrive as name and value pairs closed by a null. The object joins the group read
    // last, which is why it is looked up in shifted.
    info->startElement(nullptr, "object", twice);
    EXPECT_EQ(str(lastObject(shifted), "name"), "first");
}

TEST_F(TMXReaderTest, PropertiesAtEveryLevel)
{
    // A property goes to the element the reader currently holds as parent. Closing a layer or an
    // object drops that parent, so the two lost properties are only logged; closing a tile does
    // not, so the one named after still joins the tile. Tile id 3 in the tileset starting at 65 is
    // stored under GID 68.
    CCTMXMapInfo* info = parse(tmx::map(
        "<properties><property name=\"m\" value=\"map\"/></properties>" + tmx::colorsTileset(1)
        + tmx::colorsTileset(65, "<tile id=\"3\"><properties><property name=\"t\" value=\"tile\"/></properties>"
                                 "</tile><property name=\"after\" value=\"tile too\"/>")
        + tmx::layer("l", 1, 1, "<properties><property name=\"l\" value=\"layer\"/></properties>")
        + "<property name=\"lost\" value=\"1\"/>"
        + "<objectgroup name=\"g\"><properties><property name=\"g\" value=\"group\"/></properties>"
          "<object name=\"o\"><properties><property name=\"o\" value=\"object\"/></properties></object>"
          "<property name=\"lost2\" value=\"2\"/></objectgroup>"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(str(info->getProperties(), "m"), "map");
    EXPECT_EQ(str(layerAt(info, 0)->getProperties(), "l"), "layer");
    CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    EXPECT_EQ(str(g->getProperties(), "g"), "group");
    EXPECT_EQ(str(g->objectNamed("o"), "o"), "object");
    CCDictionary* tile = dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(intptr_t(68)));
    EXPECT_EQ(str(tile, "t"), "tile");
    EXPECT_EQ(str(tile, "after"), "tile too");
    EXPECT_NE(log.find("Cannot add property named 'lost' with value '1'"), std::string::npos) << log;
    EXPECT_NE(log.find("Cannot add property named 'lost2' with value '2'"), std::string::npos) << log;
}

TEST_F(TMXReaderTest, TileDataPerDataElement)
{
    // zlib, gzip and plain data each decode by their own element; a plain layer after a
    // compressed one is not inflated.
    CCTMXMapInfo* info = parse(tmx::map(tmx::colorsTileset() + tmx::layer("z", 4, 3, tmx::data(k12, "zlib"))
                                        + tmx::layer("g", 4, 3, tmx::data(k12, "gzip"))
                                        + tmx::layer("p", 4, 3, tmx::data(k12, ""))));
    ASSERT_NE(info, nullptr);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(cells(layerAt(info, i)), k12) << i;
    }
    // The flags describe the last data element alone. A gzip bit left over from the layer before
    // would send the plain bytes to the inflater.
    EXPECT_EQ(info->getLayerAttribs(), TMXLayerAttribBase64);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(TMXReaderTest, RefusedEncodingsLeaveTheLayerWithoutCells)
{
    struct Case
    {
        const char* data;
        const char* report;
    } cases[] = {
        {"<data encoding=\"csv\">1,2,3,4,2,3,4,1,3,4,1,2</data>",
         "TMX tile map: Only base64 and/or gzip/zlib maps are supported"},
        {"<data><tile gid=\"1\"/><tile gid=\"2\"/></data>", "TMX tile map: Only base64 and/or gzip/zlib maps are supported"},
        {"<data encoding=\"base64\" compression=\"zstd\">AQAAAA==</data>", "TMX: unsupported compression method"},
    };
    for (const Case& c : cases) {
        // The engine outlives the loop, so its list is emptied for each case. The comparison
        // further down then proves that one bad layer raises exactly one assertion.
        engine->asserts.clear();
        CCTMXMapInfo* info = parse(tmx::map(
            tmx::colorsTileset(1, "<tile id=\"0\"><properties><property name=\"k\" value=\"v\"/></properties></tile>")
            + tmx::layer("bad", 4, 3, c.data) + tmx::layer("good", 4, 3, tmx::data(k12))));
        ASSERT_NE(info, nullptr) << c.data;
        EXPECT_EQ(layerAt(info, 0)->m_pTiles, nullptr) << c.data;
        EXPECT_EQ(cells(layerAt(info, 1)), k12) << c.data;
        EXPECT_EQ(engine->asserts, std::vector<std::string>{c.report}) << c.data;
        // Cells written as elements are no tile definitions.
        CCDictionary* tile = dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(intptr_t(1)));
        EXPECT_EQ(str(tile, "k"), "v") << c.data;
    }
}

/** zlib data of `megabytes` MB of zero bytes, made in chunks. */
std::string zeroStream(size_t megabytes)
{
    // Zero initialisation leaves the allocator fields null, which makes zlib use its own;
    // deflateInit reads them.
    z_stream s{};
    deflateInit(&s, 1);
    std::string in(1 << 20, '\0');
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    for (size_t i = 0; i < megabytes; ++i) {
        s.next_in = reinterpret_cast<Bytef*>(&in[0]);
        s.avail_in = static_cast<uInt>(in.size());
        // Only the last chunk finishes the stream; finishing earlier would end it before all
        // megabytes were in.
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means deflate may hold more output, so it is called again
        // until it leaves room. Only then may the next chunk replace the input.
        do {
            s.next_out = buffer.data();
            s.avail_out = static_cast<uInt>(buffer.size());
            deflate(&s, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - s.avail_out);
        } while (s.avail_out == 0);
    }
    deflateEnd(&s);
    return out;
}

TEST_F(TMXReaderTest, DamagedDataGivesACorrectLayerOrNone)
{
    const std::string exact = tmx::gidBytes(k12);
    const std::string zlibStream = tmx::deflateBytes(exact, 15);
    // Takes the sizes as text, so that values no number can spell, such as nan or 1e9, reach the
    // reader exactly as written.
    auto sized = [](const char* w, const char* h) {
        return std::string("<layer name=\"l\" width=\"") + w + "\" height=\"" + h + "\">" + tmx::data(k12) + "</layer>";
    };
    // Too little data leaves no cells at all: 44 bytes are 11 cells of 12. Too much is cut to the
    // 48 bytes needed and only logged. The last row asks for 65536 * 65536 cells, which is 2 to
    // the 32nd and would wrap to 0 in 32 bits, so the limit must hold before any such product is
    // used.
    struct Case
    {
        const char* what;
        std::string layer;
        bool hasCells;
        const char* logged;
    } cases[] = {
        {"short plain", tmx::layer("l", 4, 3, tmx::dataOf(exact.substr(0, 44), "")), false, "44 bytes of tile data, 48 expected"},
        {"long plain", tmx::layer("l", 4, 3, tmx::dataOf(exact + "12345678", "")), true, "more than the 48 bytes"},
        {"short zlib", tmx::layer("l", 4, 3, tmx::dataOf(exact.substr(0, 40), "zlib")), false, "40 bytes of tile data"},
        {"long gzip", tmx::layer("l", 4, 3, tmx::dataOf(exact + exact, "gzip")), true, "more than the 48 bytes"},
        {"cut zlib stream", tmx::layer("l", 4, 3, "<data encoding=\"base64\" compression=\"zlib\">"
                                                      + host::PlistXmlWriter::base64Encode(zlibStream.substr(0, 10)) + "</data>"),
         false, "Lantern: TiledMap: inflate data error"},
        {"not base64", tmx::layer("l", 4, 3, "<data encoding=\"base64\">!!!!</data>"), false,
         "Lantern: TiledMap: decode data error"},
        {"base64 garbage", tmx::layer("l", 4, 3, "<data encoding=\"base64\" compression=\"gzip\">AAAAAAAA</data>"),
         false, "Lantern: TiledMap: inflate data error"},
        {"huge width", sized("1e9", "3"), false, "size '1e9' x '3'"},
        {"negative", sized("-4", "3"), false, "size '-4' x '3'"},
        {"nan", sized("4", "nan"), false, "size '4' x 'nan'"},
        {"fraction", sized("2.5", "3"), false, "size '2.5' x '3'"},
        {"too many cells", sized("65536", "65536"), false, "at most 16777216 cells"},
    };
    for (const Case& c : cases) {
        CCTMXMapInfo* info = parse(tmx::map(tmx::colorsTileset() + c.layer + tmx::layer("next", 4, 3, tmx::data(k12))));
        ASSERT_NE(info, nullptr) << c.what;
        // A refused layer keeps its record, so the next layer is still at index 1.
        CCTMXLayerInfo* layer = layerAt(info, 0);
        if (c.hasCells) {
            EXPECT_EQ(cells(layer), k12) << c.what;
        } else {
            EXPECT_EQ(layer->m_pTiles, nullptr) << c.what;
        }
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        // The failure leaves nothing behind for the next layer.
        EXPECT_EQ(cells(layerAt(info, 1)), k12) << c.what;
    }
}

TEST_F(TMXReaderTest, InflateBombStopsAtTheLayerSize)
{
    // The stream expands to 100 MB, but a 2 by 2 layer needs 4 * 4 = 16 bytes. Inflating has to
    // stop there and still deliver the four cells.
    const std::string bomb = "<data encoding=\"base64\" compression=\"zlib\">"
                             + host::PlistXmlWriter::base64Encode(zeroStream(100)) + "</data>";
    CCTMXMapInfo* info = parse(tmx::map(tmx::colorsTileset() + tmx::layer("bomb", 2, 2, bomb)));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(cells(layerAt(info, 0)), std::vector<uint32_t>(4, 0));
    EXPECT_NE(log.find("more than the 16 bytes"), std::string::npos) << log;
}

TEST_F(TMXReaderTest, MapBudgetRefusesLayersPastItsCellsOrTiles)
{
    const std::string full = tmx::data(k12);
    const std::string empty = tmx::data(std::vector<uint32_t>(12, 0));
    // 40 bytes of zlib standing for 4096 x 4096 cells: refused from its size, never inflated.
    const std::string tiny = tmx::dataOf(std::string(4096, '\0'), "zlib");
    // Cells count for each accepted layer, even an empty one: 12 + 12 use up the 24, so c is
    // refused. Tiles count only non-zero cells: a takes 12 of 20, b needs 12 but finds 8, and c
    // with none still fits. A refused layer uses nothing of the budget, so the small layer after
    // the huge one is read.
    struct Case
    {
        const char* what;
        const char* maxCells;  // null: the default budget
        const char* maxTiles;
        std::string layers;
        std::vector<bool> hasCells;
        const char* logged;
    } cases[] = {
        {"one huge layer", nullptr, nullptr, tmx::layer("huge", 4096, 4096, tiny) + tmx::layer("next", 4, 3, full),
         {false, true}, "layer 'huge' of 16777216 cells passes the map's budget of 8388608 cells"},
        {"cells of all layers", "24", nullptr,
         tmx::layer("a", 4, 3, full) + tmx::layer("b", 4, 3, empty) + tmx::layer("c", 4, 3, full),
         {true, true, false}, "layer 'c' of 12 cells passes the map's budget of 24 cells (24 used)"},
        {"tiles of all layers", nullptr, "20",
         tmx::layer("a", 4, 3, full) + tmx::layer("b", 4, 3, full) + tmx::layer("c", 4, 3, empty),
         {true, false, true}, "layer 'b' has 12 tiles, more than the 8 left of the map's budget of 20 tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointers so that a case can leave a default untouched. They must be set before
        // the parse and go out of scope with each round, so no limit carries over.
        std::unique_ptr<ScopedSetting> cellsCap, tilesCap;
        if (c.maxCells) {
            cellsCap.reset(new ScopedSetting(CCTMXMapInfo::kMaxMapCellsKey, c.maxCells));
        }
        if (c.maxTiles) {
            tilesCap.reset(new ScopedSetting(CCTMXMapInfo::kMaxMapTilesKey, c.maxTiles));
        }
        CCTMXMapInfo* info = parse(tmx::map(tmx::colorsTileset() + c.layers));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getLayers()->count(), c.hasCells.size());
        for (unsigned int i = 0; i < c.hasCells.size(); ++i) {
            EXPECT_EQ(layerAt(info, i)->m_pTiles != nullptr, c.hasCells[i]) << i;
        }
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("TiledMap:"), std::string::npos) << log;  // nothing refused was decoded
    }
}

TEST_F(TMXReaderTest, MapSizeOutOfRangeIsZero)
{
    CCTMXMapInfo* info = parse("<map version=\"1.0\" orientation=\"orthogonal\" width=\"1e9\" height=\"1e9\" "
                               "tilewidth=\"8\" tileheight=\"8\"><objectgroup><object y=\"3\"/></objectgroup></map>");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getMapSize().width, 0);
    EXPECT_EQ(info->getMapSize().height, 0);
    CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    // With the map height taken as 0, the flip of y gives 0 - 3 = -3: objects are still read, only
    // from a zero base.
    EXPECT_EQ(str(static_cast<CCDictionary*>(g->getObjects()->objectAtIndex(0)), "y"), "-3");
    EXPECT_NE(log.find("<map> size '1e9' x '1e9'"), std::string::npos) << log;
}

TEST_F(TMXReaderTest, ElementsWithoutTheirRecordAreIgnored)
{
    // Each element here comes before, or outside, the record it would write to. The reader must
    // report and skip it, then go on: the tileset and layer at the end still have to arrive
    // intact. A polygon has two reports, one for no group and one for a group without an object.
    CCTMXMapInfo* info = parse(tmx::map(
        "<tile id=\"1\"><properties><property name=\"a\" value=\"b\"/></properties></tile>"
        "<image source=\"x.png\"/>"
        "<object name=\"o\"/><polygon points=\"1,1\"/>" + tmx::data(k12)
        + "<objectgroup name=\"g\"><polygon points=\"1,1\"/></objectgroup>" + tmx::colorsTileset()
        + tmx::layer("l", 4, 3, tmx::data(k12))));
    ASSERT_NE(info, nullptr);
    for (const char* line : {"<tile> before any <tileset>", "<image> before any <tileset>",
                             "<object> outside an <objectgroup>", "<polygon> outside an <objectgroup>",
                             "<data> outside a <layer>", "<polygon> outside an <object>"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(info->getTileProperties()->count(), 0u);
    EXPECT_EQ(info->getTilesets()->count(), 1u);
    EXPECT_EQ(cells(layerAt(info, 0)), k12);
}

TEST_F(TMXReaderTest, MalformedOrEmptyTextIsRefused)
{
    EXPECT_EQ(parse(""), nullptr);
    EXPECT_EQ(parse(tmx::map(tmx::colorsTileset()).substr(0, 60)), nullptr);
    EXPECT_EQ(CCTMXMapInfo::formatWithXML(nullptr, nullptr), nullptr);
    // Keeps the reader's message about the missing file out of the test output.
    StdoutCapture quiet;
    EXPECT_EQ(CCTMXMapInfo::formatWithTMXFile("no/such/map.tmx"), nullptr);
}

class TMXFilesTest : public TMXReaderTest
{
protected:
    CCTMXMapInfo* parseFile(const std::string& path)
    {
        StdoutCapture capture;
        CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(path.c_str());
        log = capture.finish();
        return info;
    }
    std::vector<unsigned> firstGids(CCTMXMapInfo* info)
    {
        std::vector<unsigned> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(info->getTilesets(), o)
        {
            out.push_back(static_cast<CCTMXTilesetInfo*>(o)->m_uFirstGid);
        }
        return out;
    }
    TempDir dir;
};

TEST_F(TMXFilesTest, ExternalTilesetsResolveBesideTheMap)
{
    // The tileset file names 40 as its first GID, but the map's reference says 1 and takes
    // precedence. Tile id 2 is therefore found under GID 1 + 2 = 3.
    dir.write("maps/tiles.tsx", "<tileset firstgid=\"40\" name=\"ext\" tilewidth=\"8\" tileheight=\"8\">"
                                "<image source=\"tiles.png\"/><tile id=\"2\"><properties>"
                                "<property name=\"k\" value=\"v\"/></properties></tile></tileset>");
    const std::string map = dir.write(
        "maps/level.tmx", tmx::map("<tileset firstgid=\"1\" source=\"tiles.tsx\"/>"
                                   "<tileset firstgid=\"9\" source=\"/missing.tsx\"/>" + tmx::colorsTileset(20)));
    CCTMXMapInfo* info = parseFile(map);
    ASSERT_NE(info, nullptr);
    // The unreadable file leaves no record, so GID 9 is absent from the list.
    EXPECT_EQ(firstGids(info), (std::vector<unsigned>{1, 20}));
    CCTMXTilesetInfo* ext = static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
    EXPECT_EQ(ext->m_sImageSource, dir.path() + "/maps/tiles.png");
    CCTMXTilesetInfo* inlineSet = static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(1));
    EXPECT_EQ(inlineSet->m_sImageSource, dir.path() + "/maps/colors.png");
    EXPECT_NE(info->getTileProperties()->objectForKey(intptr_t(3)), nullptr);
    // An unreadable tileset file hands its first GID to no one.
    EXPECT_NE(log.find("cannot read tileset file " + dir.path() + "/maps//missing.tsx"), std::string::npos) << log;
}

TEST_F(TMXFilesTest, TilesetFilesThatIncludeThemselvesOrNestTooDeep)
{
    dir.write("self.tsx", "<tileset name=\"self\"><tileset source=\"self.tsx\"/></tileset>");
    dir.write("a.tsx", "<tileset name=\"a\"/><tileset source=\"b.tsx\"/>");
    dir.write("b.tsx", "<tileset name=\"b\"/><tileset source=\"a.tsx\"/>");
    // Twelve files exist although only eight are read, so deep8.tsx is refused for its depth and
    // not because it is missing.
    for (int i = 0; i < 12; ++i) {
        dir.write("deep" + std::to_string(i) + ".tsx",
                  "<tileset name=\"d" + std::to_string(i) + "\"/><tileset source=\"deep" + std::to_string(i + 1) + ".tsx\"/>");
    }
    const std::string map = dir.write(
        "m.tmx", tmx::map("<tileset firstgid=\"1\" source=\"self.tsx\"/><tileset firstgid=\"2\" source=\"a.tsx\"/>"
                          "<tileset firstgid=\"3\" source=\"deep0.tsx\"/>"));
    CCTMXMapInfo* info = parseFile(map);
    ASSERT_NE(info, nullptr);
    // self; a, b; deep0 .. deep7 (eight files deep)
    EXPECT_EQ(info->getTilesets()->count(), 11u);
    // The first GID of a reference goes to the first tileset of the file it names. The references
    // inside the files carry none, so b and deep1 to deep7 get 0. The count is 1 + 2 + 8 = 11.
    EXPECT_EQ(firstGids(info), (std::vector<unsigned>{1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(log.find("self.tsx is already being read"), std::string::npos) << log;
    EXPECT_NE(log.find("a.tsx is already being read"), std::string::npos) << log;
    EXPECT_NE(log.find("nest more than 8 deep, " + dir.path() + "/deep8.tsx ignored"), std::string::npos) << log;
}

TEST_F(TMXReaderTest, FilePathsOfAMapReadFromText)
{
    struct Case
    {
        const char* resources;
        const char* tileset;
        const char* image;
    } cases[] = {{"res", "res/a.tsx", "res/a.png"}, {"", "/a.tsx", "a.png"}};
    for (const Case& c : cases) {
        CCTMXMapInfo* info = parse(tmx::map("<tileset firstgid=\"1\" source=\"a.tsx\"/>"
                                            "<tileset firstgid=\"1\"><image source=\"a.png\"/></tileset>"),
                                   c.resources);
        ASSERT_NE(info, nullptr);
        // The reader logs the tileset path after resolving it, so the expected text goes through
        // fullPathForFilename as well.
        EXPECT_NE(log.find(std::string("cannot read tileset file ") + CCFileUtils::sharedFileUtils()->fullPathForFilename(c.tileset)),
                  std::string::npos)
            << log;
        // The external tileset is unreadable, so the last record is the inline one. Its image path
        // is stored as joined, without being resolved.
        EXPECT_EQ(static_cast<CCTMXTilesetInfo*>(info->getTilesets()->lastObject())->m_sImageSource, c.image);
    }
}

}  // namespace
