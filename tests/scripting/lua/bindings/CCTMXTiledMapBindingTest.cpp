// TMX maps, their layers, object groups and records, and the TGA tile map, driven from Lua.
// tiny.tmx: a 2 x 2 map of 8 x 8 tiles from colors.png (zlib data: 2 mirrored horizontally, 1,
// empty, 3; tile 2 has the property kind = green), layer "walls" with solid = yes, map property
// level = 1, and the object group "items" holding the object "key". ortho.tmx is a map laid out
// as a common map editor saves it. tiny.tga: 4 x 4 cells whose red byte is 1 + x + 4 * y, the
// last cell empty, green 10 * y.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "tests/scripting/lua/bindings/TextureBindingFixture.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace lantern;

namespace {

// Checks maps, layers, parsed records and the TGA tile map as Lua sees them, with a director, a
// view and a hand-driven clock behind them. SetUp leaves the globals map, walls and FIX for the
// snippets, and most tests pass code and expected text to expectAll. Rows share those globals, so
// their order matters wherever one edits the map. Much of the checking is about who owns the data:
// which getters hand out copies, which give views, and which calls write through. frame() steps
// the director where drawing is wanted.
class CCTMXTiledMapBindingTest : public test::TextureBindingTest
{
protected:
    // The base fixture comes first, because the GL surface and the means to run Lua are taken from
    // it. The view gets its surface before the director receives the view.
    void SetUp() override
    {
        test::TextureBindingTest::SetUp();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        // map is retained so that it outlives the snippet that made it, including later main loop
        // passes; walls is borrowed from the map. A failure here skips the test body but not
        // TearDown.
        ASSERT_EQ("", run("FIX = '" LANTERN_TEST_FIXTURES "/tilemap_parallax_nodes/'\n"
                          "map = CCTMXTiledMap:create(FIX .. 'tiny.tmx'); map:retain()\n"
                          "walls = map:layerNamed('walls')"));
    }

    void TearDown() override
    {
        // The script's reference goes first, while Lua and the director still stand. Clearing the
        // globals keeps later code from reaching a map that may be gone.
        run("map:release(); map = nil; walls = nil");
        // end() only marks the director for shutdown, and the mainLoop call after it carries it
        // out. That is why the view is deleted only after this pass.
        director->end();
        director->mainLoop();
        delete view;
        test::TextureBindingTest::TearDown();
    }

    // The clock moves before the loop runs, so the director sees 1/60 of a second gone by, however
    // long the test really takes.
    void frame()
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }

    // Holds strings rather than char pointers, because the texts from assertion() are built at run
    // time.
    struct Expect
    {
        std::string code, expected;
    };
    // Goes on after a mismatch and prints the snippet with it, as the reported line is the same
    // for each row.
    void expectAll(const std::vector<Expect>& cases)
    {
        for (const Expect& c : cases)
            EXPECT_EQ(c.expected, eval(c.code)) << c.code;
    }

    static std::string assertion(const std::string& message) { return "error: ASSERT FAILED ON LUA EXECUTE: " + message; }

    CCDirector* director = nullptr;
    // Owned by the fixture: created in SetUp and deleted in TearDown, once the director is done
    // with it.
    CCEGLView* view = nullptr;
    // The director is given the address of this clock, so it must live until the last mainLoop in
    // TearDown. It moves only in frame().
    ManualFrameClock clock{10.0};
};

TEST_F(CCTMXTiledMapBindingTest, MapsAnswerTheirLayersGroupsAndProperties)
{
    // Lookups by an unknown name answer nil, but the empty layer name and the nil group name are
    // refused with an assertion. Properties come back as engine strings, hence getCString; the
    // object's x of 8 is such a text too.
    expectAll({
        {"luab.type(map), luab.type(walls), walls:getLayerName(), map:getMapOrientation() == CCTMXOrientationOrtho",
         "CCTMXTiledMap,CCTMXLayer,walls,true"},
        {"map:getMapSize().width, map:getMapSize().height, map:getTileSize().width, walls:getMapTileSize().height",
         "2,2,8,8"},
        {"map:layerNamed('roof'), map:objectGroupNamed('enemies'), map:propertyNamed('none')", "nil,nil,nil"},
        {"map:propertyNamed('level'):getCString(), walls:propertyNamed('solid'):getCString(), walls:propertyNamed('x')",
         "1,yes,nil"},
        // Tile properties are keyed by GID; the number is cut to an integer.
        {"map:propertiesForGID(2.9):valueForKey('kind'):getCString(), map:propertiesForGID(1)", "green,nil"},
        {"luab.type(map:objectGroupNamed('items')), map:objectGroupNamed('items'):getGroupName(), "
         "map:getObjectGroups():count(), map:getObjectGroups():objectAtIndex(0) == map:objectGroupNamed('items')",
         "CCTMXObjectGroup,items,1,true"},
        {"map:objectGroupNamed('items'):objectNamed('key'):valueForKey('x'):getCString(), "
         "map:objectGroupNamed('items'):objectNamed('door'), map:objectGroupNamed('items'):getObjects():count()",
         "8,nil,1"},
        // The lists of groups and objects are copies.
        {"(function() map:getObjectGroups():addObject(CCNode:create())\n"
         "  map:objectGroupNamed('items'):getObjects():removeAllObjects()\n"
         "  return map:getObjectGroups():count(), map:objectGroupNamed('items'):getObjects():count() end)()",
         "1,1"},
        {"walls:getTileSet().m_sName == nil, luab.type(walls:getTileSet()), walls:getLayerOrientation()",
         "true,CCTMXTilesetInfo,0"},
        {"map:layerNamed('')", assertion("Invalid layer name!")},
        {"map:objectGroupNamed(nil)", assertion("Invalid group name!")},
    });

    // A map as the editor saves it: external tileset, gzip data, a hidden layer left out.
    expectAll({
        {"(function() local m = CCTMXTiledMap:create(FIX .. 'ortho.tmx')\n"
         "  return m:propertyNamed('music'):getCString(), m:layerNamed('deco'):tileGIDAt(ccp(2, 1)),\n"
         "    m:layerNamed('hidden'), m:propertiesForGID(5):valueForKey('kind'):getCString(),\n"
         "    m:objectGroupNamed('spawns'):propertyNamed('team'):getCString() end)()",
         "theme.ogg,5,nil,yellow,blue"},
    });
}

TEST_F(CCTMXTiledMapBindingTest, TilesAreReadAndEditedByCoordinate)
{
    // The cells lie row by row: 2, 1 in the first row, 0, 3 in the second. The rows change them
    // for good: (0, 1) becomes 4, (1, 0) becomes 3 and is later removed, (1, 1) and (0, 0) are
    // cleared. Valid coordinates are 0 and 1, so 2 and -1 are refused. releaseMap comes last,
    // because no cell can be read after it.
    expectAll({
        // The mirrored tile answers its number alone.
        {"walls:tileGIDAt(ccp(0, 0)), walls:tileGIDAt(ccp(1, 0)), walls:tileGIDAt(ccp(0, 1)), walls:tileGIDAt(ccp(1, 1))",
         "2,1,0,3"},
        {"luab.type(walls:tileAt(ccp(1, 1))), walls:tileAt(ccp(1, 1)) == walls:tileAt(ccp(1, 1)), walls:tileAt(ccp(0, 1))",
         "CCSprite,true,nil"},
        {"(function() walls:setTileGID(4, ccp(0, 1)); return walls:tileGIDAt(ccp(0, 1)) end)()", "4"},
        // The flag bits cannot be written: the tile is stored without them.
        {"(function() walls:setTileGID(kCCTMXTileHorizontalFlag + 3, ccp(1, 0)); return walls:tileGIDAt(ccp(1, 0)) end)()",
         "3"},
        // -1 becomes 0, which like 0 removes the tile.
        {"(function() walls:setTileGID(-1, ccp(1, 1)); return walls:tileGIDAt(ccp(1, 1)), walls:tileAt(ccp(1, 1)) end)()",
         "0,nil"},
        {"(function() walls:setTileGID(0, ccp(0, 0)); walls:removeTileAt(ccp(1, 0))\n"
         "  return walls:tileGIDAt(ccp(0, 0)), walls:tileGIDAt(ccp(1, 0)) end)()",
         "0,0"},
        {"walls:tileGIDAt(ccp(2, 0))", assertion("TMXLayer: invalid position")},
        {"walls:setTileGID(1, ccp(0, -1))", assertion("TMXLayer: invalid position")},
        {"(function() walls:releaseMap(); return walls:tileGIDAt(ccp(0, 0)) end)()",
         assertion("TMXLayer: the tiles map has been released")},
    });
}

TEST_F(CCTMXTiledMapBindingTest, SizesAndPositionsAreCopies)
{
    // Cell (1, 0) sits at x = 1 * 8 = 8 and, as y grows upwards while map rows count from the top,
    // at y = (2 - 0 - 1) * 8 = 8. Writing to a returned size or point changes nothing in the map;
    // setPositionOffset does change the group.
    expectAll({
        {"(function() local s = map:getMapSize(); s.width = 99; local t = walls:getLayerSize(); t.height = 7\n"
         "  local p = walls:positionAt(ccp(1, 0)); p.x = 50\n"
         "  return map:getMapSize().width, walls:getLayerSize().height, walls:positionAt(ccp(1, 0)).x,\n"
         "    walls:positionAt(ccp(1, 0)).y end)()",
         "2,2,8,8"},
        {"(function() local g = map:objectGroupNamed('items'); local o = g:getPositionOffset(); o.x = 5\n"
         "  local before = g:getPositionOffset().x; g:setPositionOffset(ccp(3, 4))\n"
         "  return before, g:getPositionOffset().x, g:getPositionOffset().y end)()",
         "0,3,4"},
    });
}

TEST_F(CCTMXTiledMapBindingTest, ListsAndPropertiesHandedOutAreCopies)
{
    // info is retained because later snippets use it and the two records borrowed from it.
    ASSERT_EQ("", run("info = CCTMXMapInfo:formatWithTMXFile(FIX .. 'tiny.tmx'); info:retain()\n"
                      "layerInfo = info:getLayers():objectAtIndex(0); tileset = info:getTilesets():objectAtIndex(0)"));
    // Each write changes the script's copy (its count moves) and leaves what the engine reads.
    // The map or record put into its own properties would close a ring of owning references.
    struct Write
    {
        // getter yields the container under test, which is bound to c; write changes c; read then
        // asks the engine again, and expected is its answer as if the write had not happened.
        const char *getter, *write, *read, *expected;
    };
    // A write has to change the number of entries, as the count is what proves that it took
    // effect. Replacing 'kind' alone would keep the count at 1, so that row also adds 'info'. In
    // the first row the copy grows from 1 entry to 3, while the map still reports 1.
    const Write writes[] = {
        {"map:getProperties()", "c:setObject(CCString:create('night'), 'time'); c:setObject(map, 'self')",
         "map:propertyNamed('time'), map:propertyNamed('level'):getCString(), map:getProperties():count()", "nil,1,1"},
        {"walls:getProperties()", "c:removeAllObjects()", "walls:propertyNamed('solid'):getCString()", "yes"},
        {"map:objectGroupNamed('items'):getProperties()", "c:setObject(CCString:create('red'), 'team')",
         "map:objectGroupNamed('items'):propertyNamed('team')", "nil"},
        {"map:propertiesForGID(2)", "c:removeAllObjects()", "map:propertiesForGID(2):valueForKey('kind'):getCString()",
         "green"},
        {"layerInfo:getProperties()", "c:removeAllObjects()",
         "CCTMXLayer:create(tileset, layerInfo, info):propertyNamed('solid'):getCString()", "yes"},
        {"info:getProperties()", "c:removeAllObjects()", "info:getProperties():valueForKey('level'):getCString()", "1"},
        {"info:getLayers()", "c:removeAllObjects()", "info:getLayers():objectAtIndex(0) == layerInfo", "true"},
        {"info:getTilesets()", "c:removeAllObjects()", "info:getTilesets():count()", "1"},
        {"info:getObjectGroups()", "c:addObject(CCNode:create())", "info:getObjectGroups():count()", "1"},
        {"info:getTileProperties()", "c:removeObjectForKey(2)", "info:getTileProperties():count()", "1"},
        // The tile records inside are copies too.
        {"info:getTileProperties():objectForKey(2)",
         "c:setObject(CCString:create('red'), 'kind'); c:setObject(info, 'info')",
         "info:getTileProperties():objectForKey(2):valueForKey('kind'):getCString(), "
         "info:getTileProperties():objectForKey(2):count()",
         "green,1"},
    };
    // The pieces are joined into one Lua function: n is taken before the write, and the leading
    // 'true' says that the count moved. Without it, a write that did nothing would look just like
    // a write to a copy.
    for (const Write& w : writes)
        EXPECT_EQ(std::string("true,") + w.expected,
                  eval(std::string("(function() local c = ") + w.getter + "; local n = c:count(); " + w.write
                       + "\n  return c:count() ~= n, " + w.read + " end)()"))
            << w.getter;

    // A layer copies its record's properties, which a node among them would stop ("not implement"):
    // the node stays in the script's copy.
    EXPECT_EQ("CCTMXLayer,yes", eval("(function() layerInfo:getProperties():setObject(CCNode:create(), 'node')\n"
                                     "  local l = CCTMXLayer:create(tileset, layerInfo, info)\n"
                                     "  return luab.type(l), l:propertyNamed('solid'):getCString() end)()"));
    // Gives back the reference taken at the start; layerInfo and tileset were borrowed from info
    // and are not used past this point.
    run("info:release()");
}

TEST_F(CCTMXTiledMapBindingTest, LayerInfoFieldsAreVariables)
{
    // Values are converted to the field's type. An opacity of 256 is one past the largest 8-bit
    // value and wraps to 0, -5 becomes 0 in an unsigned field, 4294967295 just fits 32 bits, and
    // 12 becomes text. A nil makes the flag false and the name empty, but is refused for the
    // offset. Writing s.width reaches the record, while changing o after the assignment leaves the
    // offset at 2.
    expectAll({
        // A new record reads as the parser gives a layer without attributes.
        {"(function() local i = CCTMXLayerInfo:new_local()\n"
         "  return i.m_sName, i.m_bVisible, i.m_cOpacity, i.m_bOwnTiles, i.m_uMinGID, i.m_uMaxGID, i.m_tOffset.x,\n"
         "    i.m_tLayerSize.width, i:getProperties():count() end)()",
         ",true,255,true,100000,0,0,0,0"},
        {"(function() local i = CCTMXLayerInfo(); i.m_cOpacity = 256; i.m_uMaxGID = -5; i.m_sName = 12\n"
         "  i.m_bVisible = nil; i.m_uMinGID = 4294967295\n"
         "  return i.m_cOpacity, i.m_uMaxGID, i.m_sName, type(i.m_sName), i.m_bVisible, i.m_uMinGID end)()",
         "0,0,12,string,false,4294967295"},
        // The size and offset read are views into the record; assignment copies.
        {"(function() local i = CCTMXLayerInfo(); local s = i.m_tLayerSize; s.width = 6\n"
         "  local o = ccp(2, 3); i.m_tOffset = o; o.x = 9; i.m_sName = nil\n"
         "  return i.m_tLayerSize.width, i.m_tOffset.x, i.m_tOffset.y, i.m_sName end)()",
         "6,2,3,"},
        {"(function() local i = CCTMXLayerInfo(); i.m_tOffset = nil end)()",
         "error: invalid type in variable assignment.\n     value is 'nil'; 'value' expected.\n"},
        {"(function() local i = CCTMXLayerInfo(); i.m_tLayerSize = ccp(1, 1) end)()",
         "error: invalid type in variable assignment.\n     value is 'CCPoint'; 'CCSize' expected.\n"},
    });
}

TEST_F(CCTMXTiledMapBindingTest, MapAndTilesetRecords)
{
    // A record that has not been initialised has no lists, so those getters answer nil until
    // parsing fills them. Unreadable input gives nil from the format functions and false from
    // initWithTMXFile and parseXMLString. In the rectangle case GIDs count from 1, so GID 4 is
    // tile 3 from zero; with 16 / 8 = 2 columns that is column 1, row 1, and the origin is 8,8.
    expectAll({
        {"(function() local m = CCTMXMapInfo:new_local()\n"
         "  return m:getLayers(), m:getTilesets(), m:getObjectGroups(), m:getProperties(), m:getOrientation(),\n"
         "    m:getParentElement() == TMXPropertyNone, m:getParentGID() end)()",
         "nil,nil,nil,nil,0,true,0"},
        {"(function() local m = CCTMXMapInfo(); local ok = m:initWithTMXFile(FIX .. 'tiny.tmx')\n"
         "  local l = m:getLayers():objectAtIndex(0)\n"
         "  return ok, luab.type(l), l.m_sName, l.m_tLayerSize.width, m:getTilesets():count(),\n"
         "    m:getObjectGroups():count(), m:getTileProperties():count(), m:getMapSize().height,\n"
         "    m:getTMXFileName() == FIX .. 'tiny.tmx' end)()",
         "true,CCTMXLayerInfo,walls,2,1,1,1,2,true"},
        {"CCTMXMapInfo:formatWithTMXFile(FIX .. 'damaged.tmx'), CCTMXMapInfo():initWithTMXFile(FIX .. 'damaged.tmx'), "
         "CCTMXMapInfo:formatWithTMXFile(FIX .. 'missing.tmx')",
         "nil,false,nil"},
        {"(function() local m = CCTMXMapInfo:formatWithXML('<map orientation=\"isometric\" width=\"3\" height=\"1\" "
         "tilewidth=\"4\" tileheight=\"2\"/>', FIX)\n"
         "  return m:getOrientation() == CCTMXOrientationIso, m:getMapSize().width, m:getTileSize().height,\n"
         "    CCTMXMapInfo:formatWithXML('<map', FIX), CCTMXMapInfo():parseXMLString('') end)()",
         "true,3,2,nil,false"},
        {"(function() local m = CCTMXMapInfo(); m:setCurrentString('abc'); m:setTMXFileName('a.tmx')\n"
         "  local d = CCDictionary:create(); d:setObject(CCDictionary:create(), 7); m:setTileProperties(d)\n"
         "  return m:getCurrentString(), m:getTMXFileName(), luab.type(m:getTileProperties():objectForKey(7)) end)()",
         "abc,a.tmx,CCDictionary"},
        // A tileset of 8 x 8 tiles in a 16-pixel-wide image: the flag bits do not move the rectangle.
        {"(function() local t = walls:getTileSet(); local a, b = t:rectForGID(4), t:rectForGID(kCCTMXTileHorizontalFlag + 4)\n"
         "  return a.origin.x, a.origin.y, a.size.width, b.origin.x, b.origin.y, b.size.width end)()",
         "8,8,8,8,8,8"},
        {"(function() local t = CCTMXTilesetInfo(); return t.m_sName, t:rectForGID(0).size.width end)()", "nil,0"},
    });
}

TEST_F(CCTMXTiledMapBindingTest, LayersBuiltFromRecords)
{
    ASSERT_EQ("", run("info = CCTMXMapInfo:formatWithTMXFile(FIX .. 'tiny.tmx'); info:retain()\n"
                      "layerInfo = info:getLayers():objectAtIndex(0); tileset = info:getTilesets():objectAtIndex(0)"));
    // Without a tileset setTileGID returns without an error and changes nothing, so the empty cell
    // (0, 1) stays 0. new_local makes a bare layer, which initWithTilesetInfo then fills.
    expectAll({
        {"(function() local l = CCTMXLayer:create(tileset, layerInfo, info)\n"
         "  return luab.type(l), l:getLayerName(), l:tileGIDAt(ccp(1, 1)), l:propertyNamed('solid'):getCString() end)()",
         "CCTMXLayer,walls,3,yes"},
        // Without a tileset the layer keeps its cells and refuses edits.
        {"(function() local l = CCTMXLayer:create(nil, layerInfo, info)\n"
         "  l:setTileGID(1, ccp(0, 1)); return l:tileGIDAt(ccp(1, 1)), l:tileGIDAt(ccp(0, 1)) end)()",
         "3,0"},
        {"(function() local l = CCTMXLayer:new_local(); local ok = l:initWithTilesetInfo(tileset, layerInfo, info)\n"
         "  return ok, l:getLayerSize().width, l:getProperties():count() end)()",
         "true,2,1"},
    });
    // The layer and map records are read at once: nil is refused before anything is built.
    const char* const refused[][2] = {
        {"CCTMXLayer:create(tileset, nil, info)", "create"},
        {"CCTMXLayer:create(tileset, layerInfo, nil)", "create"},
        {"CCTMXLayer():initWithTilesetInfo(tileset, nil, info)", "initWithTilesetInfo"},
        {"CCTMXLayer():initWithTilesetInfo(tileset, layerInfo, nil)", "initWithTilesetInfo"},
    };
    // The nil stands at #3 or #4 depending on the row, so the start of the message and the type
    // found are checked, but not the number.
    for (const auto& c : refused)
    {
        const std::string r = eval(c[0]);
        EXPECT_EQ(0u, r.find("error: error in function '" + std::string(c[1]) + "'.\n     argument #")) << c[0] << ": " << r;
        EXPECT_NE(std::string::npos, r.find("is 'nil'")) << c[0];
    }
    run("info:release()");
}

TEST_F(CCTMXTiledMapBindingTest, UnusableInputIsRefused)
{
    // Two kinds of failure are kept apart: an empty or nil file name is an assertion, while a file
    // or text that cannot be read as a map gives nil. A layer that was not initialised has a size
    // of 0 x 0, so even (0, 0) is an invalid position for it.
    expectAll({
        // No map is made for a missing name, so the error leaves nothing behind.
        {"CCTMXTiledMap:create(nil)", assertion("TMXTiledMap: tmx file should not bi NULL")},
        {"CCTMXTiledMap:create('')", assertion("TMXTiledMap: tmx file should not bi NULL")},
        {"CCTMXTiledMap:create(FIX .. 'damaged.tmx'), CCTMXTiledMap:create('missing.tmx')", "nil,nil"},
        {"CCTMXTiledMap:createWithXML('<map width=', FIX), CCTMXTiledMap:createWithXML(nil, FIX)", "nil,nil"},
        // A bare layer has no properties and no cells until it is initialised.
        {"(function() local l = CCTMXLayer(); return l:getLayerSize().width, l:getLayerName(), l:getTileSet() end)()",
         "0,,nil"},
        {"CCTMXLayer():getProperties()", assertion("TMXLayer: the layer is not initialised")},
        {"CCTMXLayer():propertyNamed('solid')", assertion("TMXLayer: the layer is not initialised")},
        {"CCTMXLayer():tileGIDAt(ccp(0, 0))", assertion("TMXLayer: invalid position")},
        {"CCTMXLayer():tileAt(ccp(0, 0))", assertion("TMXLayer: invalid position")},
        {"CCTMXLayer():setTileGID(1, ccp(0, 0))", assertion("TMXLayer: invalid position")},
    });
    // Texts the parser measures or copies refuse nil.
    const char* const texts[][3] = {
        {"CCTMXMapInfo:formatWithXML(nil, FIX)", "formatWithXML", "2"},
        {"CCTMXMapInfo():initWithXML(nil, FIX)", "initWithXML", "2"},
        {"CCTMXMapInfo():parseXMLString(nil)", "parseXMLString", "2"},
        {"CCTMXMapInfo():setCurrentString(nil)", "setCurrentString", "2"},
        {"CCTMXMapInfo():setTMXFileName(nil)", "setTMXFileName", "2"},
    };
    // The third column is the argument's place as text, turned into a number for argError. It is 2
    // throughout, because the class table or object is #1.
    for (const auto& c : texts)
        EXPECT_EQ(argError(c[1], std::stoi(c[2]), "nil", "string"), eval(c[0])) << c[0];
}

TEST_F(CCTMXTiledMapBindingTest, TgaTileMapReadsCopiesAndSetsCells)
{
    ASSERT_EQ("", run("atlas = CCTileMapAtlas:create(FIX .. 'colors.png', FIX .. 'tiny.tga', 8, 8)"));
    // Cell (1, 2) has red 1 + 1 + 4 * 2 = 10 and green 10 * 2 = 20. Red 0 marks an empty cell: it
    // cannot be written, and writing to an empty cell such as (3, 3) leaves it empty. Coordinates
    // run from 0 to 3. tileAt returns a copy, so c.r = 7 shows only after setTile. releaseMap ends
    // the reads from atlas, so the row after it works on an atlas of its own.
    expectAll({
        {"luab.type(atlas), atlas:tileAt(ccp(1, 2)).r, atlas:tileAt(ccp(1, 2)).g, atlas:tileAt(ccp(3, 3)).r",
         "CCTileMapAtlas,10,20,0"},
        {"(function() local c = atlas:tileAt(ccp(0, 0)); c.r = 7; local before = atlas:tileAt(ccp(0, 0)).r\n"
         "  atlas:setTile(c, ccp(0, 0)); return before, atlas:tileAt(ccp(0, 0)).r end)()",
         "1,7"},
        {"atlas:tileAt(ccp(4, 0))", assertion("Invalid position.x")},
        {"atlas:tileAt(ccp(0, 4))", assertion("Invalid position.y")},
        {"atlas:tileAt(ccp(-1, 0))", assertion("Invalid position.x")},
        {"atlas:setTile(ccc3(1, 1, 1), ccp(0, -1))", assertion("Invalid position.y")},
        {"atlas:setTile(ccc3(0, 1, 1), ccp(0, 0))", assertion("R component must be non 0")},
        {"(function() atlas:setTile(ccc3(5, 0, 0), ccp(3, 3)); return atlas:tileAt(ccp(3, 3)).r end)()", "0"},
        // A missing map file makes no node.
        {"CCTileMapAtlas:create(FIX .. 'colors.png', FIX .. 'missing.tga', 8, 8)",
         assertion("TileMapAtlasLoadTGA : TileMapAtlas cannot load TGA file")},
        {"CCTileMapAtlas:create(FIX .. 'colors.png', nil, 8, 8)", assertion("file must be non-nil")},
        {"CCTileMapAtlas:create(FIX .. 'missing.png', FIX .. 'tiny.tga', 8, 8)", "nil"},
        {"CCTileMapAtlas():tileAt(ccp(0, 0))", assertion("tgaInfo must not be nil")},
        {"(function() atlas:releaseMap(); return atlas:tileAt(ccp(0, 0)) end)()", assertion("tgaInfo must not be nil")},
        // A failed load whose report unwinds keeps no map: a file that is not a map still has a header's sizes.
        {"(function() local a = CCTileMapAtlas(); pcall(a.initWithTileFile, a, FIX .. 'colors.png', FIX .. 'colors.png',"
         " 8, 8); return a:tileAt(ccp(0, 0)) end)()",
         assertion("tgaInfo must not be nil")},
    });
}

TEST_F(CCTMXTiledMapBindingTest, LoadedMapIsDrawnOverFrames)
{
    // The scene holds the map besides the script's reference, so TearDown can release the latter
    // while the scene is still running.
    ASSERT_EQ("", run("scene = CCScene:create(); scene:addChild(map)\n"
                      "scene:addChild(CCTileMapAtlas:create(FIX .. 'colors.png', FIX .. 'tiny.tga', 8, 8))\n"
                      "CCDirector:sharedDirector():runWithScene(scene)"));
    // The edits fall between frames, so the pass that follows draws a changed map. The first fills
    // the empty cell (0, 1) with GID 1, the next two replace it with 2 and 3.
    for (int i = 0; i < 3; ++i)
    {
        frame();
        ASSERT_EQ("", run("walls:setTileGID(" + std::to_string(1 + i) + ", ccp(0, 1))"));
    }
    // Without this pass the last edit would not be drawn.
    frame();
    // 3 is the GID of the last round, 1 + 2; isRunning shows that the map went live with its
    // scene.
    EXPECT_EQ("3,true", eval("walls:tileGIDAt(ccp(0, 1)), map:isRunning()"));
}

}  // namespace
