/*
 * Checks how CCDBTextureAtlas turns a list of named pixel rectangles and an image into an engine
 * atlas with one textured quad for each name. The data helper builds the input that goes to the
 * atlas constructor, and the tests then read quads, indices and regions back. One test uses an
 * image written by the fixture, the other a path where no image loads.
 */
#include <gtest/gtest.h>

#include "BoneKitRendererFixture.h"
#include "extensions/BoneKit/objects/TextureAtlasData.h"
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"
#include "textures/CCTextureAtlas.h"

using namespace boneKit;

namespace {

class CCDBTextureAtlasTest : public test::BoneKitRendererFixture
{
protected:
    TextureAtlasData* data(const std::string& image, const std::vector<std::pair<std::string, Rectangle>>& rects)
    {
        TextureAtlasData* atlasData = new TextureAtlasData();
        atlasData->name = "t";
        atlasData->imagePath = image;
        for (const auto& rect : rects)
        {
            atlasData->addRect(rect.first, rect.second);
        }
        return atlasData;
    }
    static Rectangle rect(int x, int y, int w, int h)
    {
        Rectangle r;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        return r;
    }
};

TEST_F(CCDBTextureAtlasTest, OneQuadPerSubTextureInNameOrderWithTexCoordsFromTheRegion)
{
    const std::string image = writeImage("big.png", 256, 128);
    // B is listed first, so indices 0, 1 and 2 for A, B and C show ordering by name, not by
    // insertion.
    CCDBTextureAtlas atlas(data(image, {{"B", rect(64, 32, 32, 16)}, {"A", rect(0, 0, 1, 1)}, {"C", rect(0, 0, 2, 2)}}));
    ASSERT_NE(nullptr, atlas.getTextureAtlas());
    EXPECT_EQ(3u, atlas.getTextureAtlas()->getTotalQuads());
    EXPECT_EQ(0u, atlas.getQuadIndex("A"));
    EXPECT_EQ(1u, atlas.getQuadIndex("B"));
    EXPECT_EQ(2u, atlas.getQuadIndex("C"));
    // Quad 1 is B on a 256 by 128 image: u runs from 64 / 256 = 0.25 to 96 / 256 = 0.375, and v
    // from 32 / 128 = 0.25 at the top to 48 / 128 = 0.375 at the bottom.
    const lantern::ccV3F_C4B_T2F_Quad& quad = atlas.getTextureAtlas()->getQuads()[1];
    EXPECT_FLOAT_EQ(0.25f, quad.tl.texCoords.u);
    EXPECT_FLOAT_EQ(0.25f, quad.tl.texCoords.v);
    EXPECT_FLOAT_EQ(0.375f, quad.br.texCoords.u);
    EXPECT_FLOAT_EQ(0.375f, quad.br.texCoords.v);
    EXPECT_FLOAT_EQ(0.25f, quad.bl.texCoords.u);
    EXPECT_FLOAT_EQ(0.375f, quad.bl.texCoords.v);
    EXPECT_EQ(255, quad.tr.colors.a);

    const Rectangle unknown = atlas.getRegion("D");
    EXPECT_EQ(0, unknown.x + unknown.y + unknown.width + unknown.height);
    // 0 is also the index of A, so the index alone cannot tell a missing name.
    EXPECT_EQ(0u, atlas.getQuadIndex("D"));
    EXPECT_EQ(32, atlas.getRegion("B").width);
    atlas.dispose();
    atlas.dispose();
    EXPECT_EQ(nullptr, atlas.getTextureAtlas());
}

TEST_F(CCDBTextureAtlasTest, AnImageThatDoesNotLoadGivesNoEngineAtlas)
{
    CCDBTextureAtlas atlas(data(dir.file("missing.png"), {{"A", rect(0, 0, 1, 1)}}));
    EXPECT_EQ(nullptr, atlas.getTextureAtlas());
    EXPECT_FALSE(atlas.hasRegion("A"));
    EXPECT_EQ("t", atlas.getName());
}

}  // namespace
