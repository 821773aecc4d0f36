#ifndef LANTERN_TESTS_TILEMAP_PARALLAX_NODES_TMXMAPFIXTURE_H
#define LANTERN_TESTS_TILEMAP_PARALLAX_NODES_TMXMAPFIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TMXTestSupport.h"
#include "lantern/sprite_nodes/SpriteFixture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureAtlas.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

namespace lantern {
namespace test {

namespace tmx {
inline std::string fixtureDir()
{
    return fixturePath("tilemap_parallax_nodes");
}
}  // namespace tmx

/** A GL surface for tile maps, with the maps' log and the assertions they report kept. */
class TMXMapFixture : public SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        engine = RecordingScriptEngine::install();
        StdoutCapture quiet;
        CCDirector::sharedDirector();  // made now, so its first log is not the map's
    }
    /** A map from text whose files are the fixtures'. */
    CCTMXTiledMap* load(const std::string& text)
    {
        StdoutCapture capture;
        CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(text.c_str(), tmx::fixtureDir().c_str());
        log = capture.finish();
        return map;
    }
    CCTMXTiledMap* loadFile(const std::string& name)
    {
        StdoutCapture capture;
        CCTMXTiledMap* map = CCTMXTiledMap::create((tmx::fixtureDir() + "/" + name).c_str());
        log = capture.finish();
        return map;
    }
    /** Checks that the atlas holds one quad per non-empty cell in cell order and that every
     *  tile sprite's quad is its cell's (orthogonal layers of whole tiles). */
    static void expectConsistent(CCTMXLayer* layer)
    {
        layer->visit();
        const int w = static_cast<int>(layer->getLayerSize().width);
        const int h = static_cast<int>(layer->getLayerSize().height);
        const CCSize tile = layer->getMapTileSize();
        // Cells of another tileset, or past the last tile of this one, keep their GIDs but
        // have no quad.
        CCTMXTilesetInfo* tileset = layer->getTileSet();
        const unsigned firstGid = tileset->m_uFirstGid;
        const unsigned long long tiles = tileset->tileCountIn(tileset->m_tImageSize);
        int used = 0;
        for (int i = 0; i < w * h; ++i) {
            const unsigned number = layer->getTiles()[i] & kCCFlippedMask;
            used += number != 0 && number >= firstGid && number - firstGid < tiles;
        }
        CCTextureAtlas* atlas = layer->getTextureAtlas();
        ASSERT_EQ(atlas->getTotalQuads(), static_cast<unsigned>(used));
        std::vector<int> order;
        for (unsigned q = 0; q < atlas->getTotalQuads(); ++q) {
            order.push_back(cellOf(atlas->getQuads()[q], tile, h, w));
            EXPECT_NE(layer->getTiles()[order.back()], 0u) << "quad " << q;
            if (q > 0) {
                EXPECT_LT(order[q - 1], order[q]) << "quad " << q;
            }
        }
        CCObject* o = nullptr;
        CCARRAY_FOREACH(layer->getChildren(), o)
        {
            CCSprite* sprite = static_cast<CCSprite*>(o);
            ASSERT_LT(sprite->getAtlasIndex(), order.size());
            EXPECT_EQ(order[sprite->getAtlasIndex()], sprite->getTag());
        }
        EXPECT_EQ(layer->getDescendants()->count(), layer->getChildrenCount());
    }
    static int cellOf(const ccV3F_C4B_T2F_Quad& q, const CCSize& tile, int h, int w)
    {
        const float x = std::min(std::min(q.bl.vertices.x, q.br.vertices.x), std::min(q.tl.vertices.x, q.tr.vertices.x));
        const float y = std::min(std::min(q.bl.vertices.y, q.br.vertices.y), std::min(q.tl.vertices.y, q.tr.vertices.y));
        const int cx = static_cast<int>(std::lround(x / tile.width));
        const int cy = h - 1 - static_cast<int>(std::lround(y / tile.height));
        return cx + w * cy;
    }
    RecordingScriptEngine* engine = nullptr;
    std::string log;
};

}  // namespace test
}  // namespace lantern

#endif
