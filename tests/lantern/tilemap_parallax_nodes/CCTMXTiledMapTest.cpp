/*
 * Loads whole TMX maps, from fixture files, temporary files or XML text built on the spot, and
 * checks the resulting CCTMXTiledMap node: its child layers, sizes, properties, objects and drawn
 * pixels. The tests inspect the tree through small string helpers, and many also compare the log
 * and the assertions recorded in engine->asserts, so a refusal shows up as text. A faulty layer is
 * expected to cost only itself, while broken XML costs the whole map.
 */
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

#include "TMXMapFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class TMXTiledMapTest : public TMXMapFixture
{
protected:
    // A missing string becomes a readable marker, so a failed lookup shows as a plain mismatch in
    // the test report and the null pointer is not followed.
    static std::string str(CCString* s) { return s ? s->getCString() : "<none>"; }
    // Accepts a null dictionary, which propertiesForGID returns for a tile without properties. A
    // value that is not a CCString, such as an object's points array, also reads as the missing
    // marker.
    static std::string str(CCDictionary* dict, const char* key)
    {
        return str(dict ? dynamic_cast<CCString*>(dict->objectForKey(std::string(key))) : nullptr);
    }
    // Gives one name:z:tag text per child, in child order, so a single comparison covers number,
    // order, z and tag. The cast is unchecked: use it only on maps whose children are all layers.
    static std::vector<std::string> children(CCTMXTiledMap* map)
    {
        std::vector<std::string> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(map->getChildren(), o)
        {
            CCTMXLayer* layer = static_cast<CCTMXLayer*>(o);
            out.push_back(std::string(layer->getLayerName()) + ":" + std::to_string(layer->getZOrder()) + ":"
                          + std::to_string(layer->getTag()));
        }
        return out;
    }
};

TEST_F(TMXTiledMapTest, EditorMapLoadsWithLayersObjectsAndProperties)
{
    CCTMXTiledMap* map = loadFile("ortho.tmx");
    ASSERT_NE(map, nullptr) << log;
    EXPECT_EQ(children(map), (std::vector<std::string>{"ground:0:0", "deco:1:1"}));
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    EXPECT_EQ(map->getContentSize().width, 32);
    EXPECT_EQ(map->getContentSize().height, 24);
    EXPECT_EQ(map->getMapSize().width, 4);
    EXPECT_EQ(map->getTileSize().height, 8);
    EXPECT_EQ(map->getMapOrientation(), CCTMXOrientationOrtho);

    EXPECT_EQ(str(map->propertyNamed("music")), "theme.ogg");
    EXPECT_EQ(map->propertyNamed("none"), nullptr);
    EXPECT_EQ(str(map->layerNamed("ground")->propertyNamed("solid")), "true");
    EXPECT_EQ(str(map->propertiesForGID(1), "kind"), "red");
    EXPECT_EQ(str(map->propertiesForGID(5), "kind"), "yellow");  // the external tileset starts at GID 5
    EXPECT_EQ(map->propertiesForGID(2), nullptr);
    EXPECT_EQ(map->layerNamed("deco")->getTileSet()->m_uFirstGid, 5u);
    EXPECT_EQ(map->layerNamed("deco")->getTileSet()->m_sImageSource, tmx::fixtureDir() + "/extra.png");

    CCTMXObjectGroup* spawns = map->objectGroupNamed("spawns");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(map->objectGroupNamed("other"), nullptr);
    EXPECT_EQ(str(spawns->propertyNamed("team")), "blue");
    CCDictionary* start = spawns->objectNamed("start");
    EXPECT_EQ(str(start, "x"), "8");
    EXPECT_EQ(str(start, "y"), "12");
    EXPECT_EQ(str(start, "type"), "spawn");
    EXPECT_EQ(str(start, "hp"), "3");
    CCArray* points = dynamic_cast<CCArray*>(spawns->objectNamed("zone")->objectForKey(std::string("points")));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->count(), 3u);
    EXPECT_EQ(str(static_cast<CCDictionary*>(points->objectAtIndex(2)), "y"), "8");
    EXPECT_TRUE(engine->asserts.empty());
    EXPECT_EQ(log, "");
}

TEST_F(TMXTiledMapTest, EditorMapDrawsItsLayers)
{
    CCTMXTiledMap* map = loadFile("ortho.tmx");
    ASSERT_NE(map, nullptr) << log;
    clear();
    map->visit();
    glFinish();
    // Pixels count from the bottom left, map rows from the top. Cells are 8 by 8 and the map is 24
    // high, so cell (1, 0) covers x 8 to 15 and y 16 to 23, and (12, 20) is its middle; cell (3,
    // 2) lies in the bottom row, around (28, 4).
    struct Probe
    {
        int x, y;
        Rgba colour;
        const char* what;
    } probes[] = {
        {12, 20, {0, 255, 0, 255}, "green cell (1, 0)"},
        {2, 20, {0, 0, 0, 255}, "flipped half tile: black on the left"},
        {6, 20, {255, 255, 255, 255}, "flipped half tile: white on the right"},
        {28, 4, {0, 255, 0, 255}, "green cell (3, 2)"},
        {12, 12, {128, 128, 128, 255}, "half-opaque yellow over blue"},
        {20, 12, {128, 128, 0, 255}, "half-opaque yellow over the black half"},
        {40, 40, {0, 0, 0, 255}, "outside the map"},
    };
    for (const Probe& p : probes) {
        const Rgba got = HeadlessGL::pixel(p.x, p.y);
        // The tolerance covers rounding in the blend: half of 255 is 127.5, where the table says
        // 128.
        EXPECT_TRUE(got.near(p.colour, 3)) << p.what << ": " << got;
    }
}

TEST_F(TMXTiledMapTest, IsometricAndHexagonalEditorMaps)
{
    CCTMXTiledMap* iso = loadFile("iso.tmx");
    ASSERT_NE(iso, nullptr) << log;
    EXPECT_EQ(iso->getMapOrientation(), CCTMXOrientationIso);
    CCTMXLayer* floor = iso->layerNamed("floor");
    EXPECT_EQ(floor->getTextureAtlas()->getTotalQuads(), 9u);
    EXPECT_EQ(floor->positionAt(CCPoint(0, 0)).x, 16);
    EXPECT_EQ(floor->positionAt(CCPoint(0, 0)).y, 16);
    EXPECT_EQ(floor->tileAt(CCPoint(1, 0))->getTextureRect().origin.y, 8);

    CCTMXTiledMap* hex = loadFile("hex.tmx");
    ASSERT_NE(hex, nullptr) << log;
    EXPECT_EQ(hex->getMapOrientation(), CCTMXOrientationHex);
    CCTMXLayer* cells = hex->layerNamed("cells");
    EXPECT_EQ(cells->getTextureAtlas()->getTotalQuads(), 6u);
    // Columns are staggered: in the same row, column 1 sits 4 units lower than column 0.
    EXPECT_EQ(cells->positionAt(CCPoint(1, 0)).y, cells->positionAt(CCPoint(0, 0)).y - 4);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(TMXTiledMapTest, DamagedOrMissingFilesAreRefused)
{
    EXPECT_EQ(loadFile("damaged.tmx"), nullptr);
    EXPECT_NE(log.find("Lantern: CCSAXParser: XML error"), std::string::npos) << log;
    EXPECT_EQ(loadFile("missing.tmx"), nullptr);
    EXPECT_EQ(load("<map"), nullptr);
    EXPECT_EQ(CCTMXTiledMap::create(""), nullptr);
    // The list holds one entry: missing or malformed maps give null without an assertion, and just
    // the empty file name raises one.
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMXTiledMap: tmx file should not bi NULL"});
}

// A game holds several maps: every damage names the map it was found in, after the reader's own line.
TEST_F(TMXTiledMapTest, DamagedMapsAreNamed)
{
    TempDir dir;
    const std::string cut = dir.write("cut.tmx", readFile(tmx::fixtureDir() + "/damaged.tmx"));
    // The payload of this layer fails to inflate. The file case and the text case share it, so
    // they differ only in how the messages name the map.
    const std::string layer = tmx::layer("ground", 4, 3, "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>");
    const std::string inflate = dir.write("inflate.tmx", tmx::map(tmx::colorsTileset() + layer));
    struct Case
    {
        std::string file;
        bool loads;
        std::vector<std::string> lines;
    } cases[] = {
        {cut, false, {"Lantern: CCSAXParser: XML error: ", "Lantern: TMXFormat: cannot read map file " + cut + "\n"}},
        {inflate,
         true,
         {"Lantern: TiledMap: inflate data error\n", "Lantern: TMXFormat: layer 'ground' of " + inflate + " keeps no tile data\n",
          "Lantern: Warning: TMX Layer 'ground' has no tiles\n",
          "Lantern: TMXTiledMap: layer 'ground' of " + inflate + " draws nothing\n"}},
        {"", true, {"Lantern: TMXFormat: layer 'ground' of the map's XML text keeps no tile data\n"}},
    };
    for (const Case& c : cases) {
        CCTMXTiledMap* map = nullptr;
        if (c.file.empty()) {
            map = load(tmx::map(tmx::colorsTileset() + layer));
        } else {
            StdoutCapture capture;
            map = CCTMXTiledMap::create(c.file.c_str());
            log = capture.finish();
        }
        EXPECT_EQ(map != nullptr, c.loads) << c.file;
        size_t at = 0;
        // Each search starts where the previous line was found, so the lines must appear in the
        // given order, with other output allowed between them. A missing line ends the test before
        // npos could serve as a start.
        for (const std::string& line : c.lines) {
            at = log.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        }
    }
}

TEST_F(TMXTiledMapTest, LayersThatCannotDrawStayAsEmptyLayers)
{
    const std::vector<uint32_t> good = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    // The tileset with first GID 50 stands before the one with 1, so the good layer gets its image
    // only if the choice goes by GID, not by position. The other layers fail in different ways:
    // unusable cell data, no tiles, a refused encoding, a missing image.
    CCTMXTiledMap* map = load(tmx::map(
        "<tileset firstgid=\"50\" name=\"other\" tilewidth=\"8\" tileheight=\"8\"><image source=\"extra.png\"/></tileset>"
        + tmx::colorsTileset(1)
        + tmx::layer("undecodable", 4, 3, "<data encoding=\"base64\">AAAA</data>")
        + tmx::layer("blank", 4, 3, tmx::data(std::vector<uint32_t>(12, 0)))
        + tmx::layer("hidden", 40, 40, tmx::data(std::vector<uint32_t>(1600, 1)), " visible=\"0\"")
        + tmx::layer("csv", 6, 5, "<data encoding=\"csv\">1,2</data>")
        + "<tileset firstgid=\"60\" name=\"broken\" tilewidth=\"8\" tileheight=\"8\"><image source=\"nothing.png\"/></tileset>"
        + tmx::layer("noimage", 4, 3, tmx::data(std::vector<uint32_t>(12, 60)))
        + tmx::layer("good", 4, 3, tmx::data(good))));
    ASSERT_NE(map, nullptr) << log;
    // Z order and tag count only the layers that are built: csv gets 2 although the hidden layer
    // stands before it in the map.
    EXPECT_EQ(children(map), (std::vector<std::string>{"undecodable:0:0", "blank:1:1", "csv:2:2", "noimage:3:3",
                                                       "good:4:4"}));
    // The hidden larger layer does not count; the empty csv layer does.
    EXPECT_EQ(map->getContentSize().width, 48);
    // The csv layer has 6 by 5 cells of 8, giving 48 by 40; the hidden one would have given 320 by
    // 320.
    EXPECT_EQ(map->getContentSize().height, 40);
    EXPECT_NE(log.find("Lantern: Warning: TMX Layer 'blank' has no tiles"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot load the tileset image"), std::string::npos) << log;

    for (const char* name : {"undecodable", "blank", "csv", "noimage"}) {
        CCTMXLayer* layer = map->layerNamed(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u) << name;
        EXPECT_EQ(layer->tileAt(CCPoint(0, 0)), nullptr) << name;
        StdoutCapture capture;
        layer->setTileGID(1, CCPoint(0, 0));
        layer->removeTileAt(CCPoint(0, 0));
        EXPECT_NE(capture.finish().find("setTileGID refused: layer '" + std::string(name) + "'"), std::string::npos);
        // The layer without an image keeps GID 60, as its cells were read and only drawing is
        // impossible. The name is compared as a std::string because == on two char pointers would
        // compare addresses.
        EXPECT_EQ(layer->tileGIDAt(CCPoint(0, 0)), name == std::string("noimage") ? 60u : 0u) << name;
    }
    map->visit();
    // In a layer 4 cells wide, cell (3, 2) is index 2 * 4 + 3 = 11, the last GID in the list.
    EXPECT_EQ(map->layerNamed("good")->tileGIDAt(CCPoint(3, 2)), 4u);
    expectConsistent(map->layerNamed("good"));
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMX tile map: Only base64 and/or gzip/zlib maps are supported"});
}

TEST_F(TMXTiledMapTest, MapWithoutTilesetsKeepsItsLayersObjectsAndProperties)
{
    CCTMXTiledMap* map = load(tmx::map("<properties><property name=\"p\" value=\"v\"/></properties>"
                                       + tmx::layer("a", 4, 3, tmx::data(std::vector<uint32_t>(12, 1)))
                                       + "<objectgroup name=\"g\"><object name=\"o\"/></objectgroup>"));
    ASSERT_NE(map, nullptr) << log;
    // The assertion is reported, yet the map comes back complete. Its width still follows from the
    // layer: 4 cells of 8 make 32.
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMXTiledMap: Map not found. Please check the filename."});
    EXPECT_EQ(children(map), std::vector<std::string>{"a:0:0"});
    EXPECT_EQ(map->getContentSize().width, 32);
    EXPECT_EQ(str(map->propertyNamed("p")), "v");
    EXPECT_NE(map->objectGroupNamed("g")->objectNamed("o"), nullptr);
    map->visit();
}

TEST_F(TMXTiledMapTest, EachLayerDrawsFromTheLastTilesetItReaches)
{
    const std::string sets =
        tmx::colorsTileset(1)
        + "<tileset firstgid=\"101\" name=\"x\" tilewidth=\"8\" tileheight=\"8\"><image source=\"extra.png\"/></tileset>";
    // In mixed, GID 101 reaches the second tileset, which then serves the whole layer and leaves
    // GID 5 without an image; low stays below 101 and takes the first. In flipped, the flip bit
    // must be masked off before the GID is compared with the first GIDs.
    CCTMXTiledMap* map = load(tmx::map(sets + tmx::layer("mixed", 2, 1, tmx::data({5, 101}))
                                       + tmx::layer("low", 2, 1, tmx::data({4, 2}))
                                       + tmx::layer("flipped", 2, 1, tmx::data({0, 101 | kCCTMXTileVerticalFlag}))));
    ASSERT_NE(map, nullptr) << log;
    EXPECT_EQ(map->layerNamed("mixed")->getTileSet()->m_uFirstGid, 101u);
    EXPECT_EQ(map->layerNamed("low")->getTileSet()->m_uFirstGid, 1u);
    EXPECT_EQ(map->layerNamed("flipped")->getTileSet()->m_uFirstGid, 101u);
    // The cell of the other tileset cannot be drawn but keeps its GID.
    EXPECT_EQ(map->layerNamed("mixed")->tileGIDAt(CCPoint(0, 0)), 5u);
    EXPECT_EQ(map->layerNamed("mixed")->getTextureAtlas()->getTotalQuads(), 1u);
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"TMX: Only 1 tileset per layer is supported"});
}

TEST_F(TMXTiledMapTest, LayerNamedPassesOverOtherChildrenAndTakesTheFirst)
{
    CCTMXTiledMap* map = load(tmx::map(tmx::colorsTileset() + tmx::layer("same", 1, 1, tmx::data({1}))
                                       + tmx::layer("same", 1, 1, tmx::data({2}))));
    ASSERT_NE(map, nullptr) << log;
    // The sprite is no CCTMXLayer, so the lookup has to check the type of a child before reading a
    // layer name from it.
    CCSprite* sprite = CCSprite::create();
    sprite->setTag(7);
    map->addChild(sprite, -1);
    EXPECT_EQ(map->layerNamed("same")->getZOrder(), 0);
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);
    EXPECT_EQ(map->layerNamed(""), nullptr);
    // Only the empty name asserts; an unknown name just returns null.
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"Invalid layer name!"});
}

}  // namespace
