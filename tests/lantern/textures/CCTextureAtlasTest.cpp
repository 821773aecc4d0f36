/*
 * Exercises the quad array behind CCTextureAtlas and the drawing of it. The order tests mark quads
 * with a number in one vertex position, edit the array and compare the numbers that remain in use.
 * The drawing tests place solid quads in clip space, bind the colour program and read pixels back.
 * Count and capacity are checked apart throughout: the count says how many quads are in use, the
 * capacity how many there is room for, and a refused call must leave the quads in use as they
 * were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTextureAtlas.h"
#include "TextureTestSupport.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;
using lantern::test::StdoutCapture;

namespace {

// Supplies a white 2 x 2 texture, so that a drawn quad shows its vertex colour unchanged.
class TextureAtlasTest : public lantern::test::TextureTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the texture and the shader cache
        // live wholly inside it.
        TextureTest::SetUp();
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2)));
    }
    void TearDown() override
    {
        CC_SAFE_RELEASE(texture);
        CCShaderCache::purgeSharedShaderCache();
        TextureTest::TearDown();
    }

    /** A quad whose first x position carries the tag. */
    static ccV3F_C4B_T2F_Quad tagged(float tag)
    {
        ccV3F_C4B_T2F_Quad q = {};
        q.tl.vertices.x = tag;
        return q;
    }
    // Reads the quads in use, not the spare capacity. It goes through getQuads, which marks the
    // atlas dirty, so it does not belong between a draw and a check of isDirty.
    static std::vector<int> tags(CCTextureAtlas* atlas)
    {
        std::vector<int> out;
        ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
        for (unsigned int i = 0; i < atlas->getTotalQuads(); i++) out.push_back(static_cast<int>(quads[i].tl.vertices.x));
        return out;
    }
    // Tags run 0 to count - 1, so a tag tells where a quad started. The count is raised by
    // updateQuad itself, which writes one slot past the last quad in use each time.
    CCTextureAtlas* filled(unsigned int count, unsigned int capacity)
    {
        CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, capacity);
        for (unsigned int i = 0; i < count; i++)
        {
            ccV3F_C4B_T2F_Quad q = tagged(static_cast<float>(i));
            atlas->updateQuad(&q, i);
        }
        return atlas;
    }
    /** A solid quad over [x0, x1] x [y0, y1] in clip space. */
    static ccV3F_C4B_T2F_Quad solid(float x0, float y0, float x1, float y1, ccColor4B c)
    {
        // Texture coordinates stay zero, so all corners sample the same spot of the texture.
        ccV3F_C4B_T2F_Quad q = {};
        q.tl.vertices = {x0, y1, 0};
        q.bl.vertices = {x0, y0, 0};
        q.tr.vertices = {x1, y1, 0};
        q.br.vertices = {x1, y0, 0};
        q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
        return q;
    }
    // Has to return void, since ASSERT_NE leaves the function with a bare return.
    void useColourProgram()
    {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        ASSERT_NE(nullptr, program);
        program->use();
        program->setUniformsForBuiltins();
        // Source replaces destination, so a pixel reads back as the colour drawn, whatever was
        // there before.
        ccGLBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    CCTexture2D* texture = nullptr;
};

TEST_F(TextureAtlasTest, InitZeroFillsAndUpdateGrowsTheCount)
{
    CCTextureAtlas* atlas = filled(2, 10);
    EXPECT_EQ(10u, atlas->getCapacity());
    EXPECT_EQ(texture, atlas->getTexture());
    ccV3F_C4B_T2F_Quad q = tagged(9);
    // Index 5 with two quads in use raises the count to 6. Slots 2 to 4 were not written, and read
    // as 0 because the storage starts zeroed.
    atlas->updateQuad(&q, 5);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0, 0, 9}), tags(atlas));

    StdoutCapture out;
    // The first index past the capacity of 10 is refused, and the count stays at 6.
    atlas->updateQuad(&q, 10);
    EXPECT_NE(std::string::npos, out.finish().find("updateQuadWithTexture: Invalid index"));
    EXPECT_EQ(6u, atlas->getTotalQuads());
}

TEST_F(TextureAtlasTest, InsertAndRemoveKeepTheOrder)
{
    CCTextureAtlas* atlas = filled(4, 6);
    ccV3F_C4B_T2F_Quad q = tagged(7);
    atlas->insertQuad(&q, 1);
    EXPECT_EQ((std::vector<int>{0, 7, 1, 2, 3}), tags(atlas));
    q = tagged(8);
    atlas->insertQuad(&q, 5);  // at the count: appends
    EXPECT_EQ((std::vector<int>{0, 7, 1, 2, 3, 8}), tags(atlas));

    StdoutCapture out;
    atlas->insertQuad(&q, 2);  // full
    EXPECT_EQ(6u, atlas->getTotalQuads());

    atlas->removeQuadAtIndex(0);
    EXPECT_EQ((std::vector<int>{7, 1, 2, 3, 8}), tags(atlas));
    atlas->removeQuadsAtIndex(1, 3);
    EXPECT_EQ((std::vector<int>{7, 8}), tags(atlas));
    // Two quads are left, so 1 + 2 reaches past the end, and index 2 in the next call is the count
    // itself. Both are refused.
    atlas->removeQuadsAtIndex(1, 2);
    atlas->removeQuadAtIndex(2);
    std::string log = out.finish();
    EXPECT_NE(std::string::npos, log.find("invalid totalQuads"));
    EXPECT_NE(std::string::npos, log.find("removeQuadAtIndex: index + amount out of bounds"));
    EXPECT_NE(std::string::npos, log.find("removeQuadAtIndex: Invalid index"));
    EXPECT_EQ((std::vector<int>{7, 8}), tags(atlas));

    atlas->removeAllQuads();
    EXPECT_EQ(0u, atlas->getTotalQuads());
    EXPECT_EQ(6u, atlas->getCapacity());
}

TEST_F(TextureAtlasTest, MovingRunsOfQuads)
{
    // The target is an index in the finished order: moving 2 quads from 1 to 4 puts tag 1 in slot
    // 4 and closes the gap behind them.
    struct Case
    {
        unsigned int from, amount, to;
        std::vector<int> order;
    } cases[] = {
        {5, 2, 1, {0, 5, 6, 1, 2, 3, 4}},
        {1, 2, 4, {0, 3, 4, 5, 1, 2, 6}},
        {3, 1, 3, {0, 1, 2, 3, 4, 5, 6}},
        // The run would reach past the quads in use: refused.
        {6, 3, 0, {0, 1, 2, 3, 4, 5, 6}},
        {0, 2, 6, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.amount << " " << c.to);
        // One slot is spare. Moving 2 quads to 6 would end at 8, which fits the capacity but not
        // the 7 in use, so the limit is the count.
        CCTextureAtlas* atlas = filled(7, 8);
        atlas->moveQuadsFromIndex(c.from, c.amount, c.to);
        EXPECT_EQ(c.order, tags(atlas));
    }

    CCTextureAtlas* atlas = filled(4, 6);
    // This form shifts the quads from index 1 to the end up to slot 3 and leaves the count alone.
    // Slots 3 to 5 then hold 1, 2, 3, while slots 1 and 2 keep their old content.
    atlas->moveQuadsFromIndex(1, 3);
    EXPECT_EQ(4u, atlas->getTotalQuads());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1}), tags(atlas));
    EXPECT_EQ(2, static_cast<int>(atlas->getQuads()[4].tl.vertices.x));
    StdoutCapture out;
    // Four quads moved to slot 3 would end at 7, past the capacity of 6.
    atlas->moveQuadsFromIndex(0, 3);
    EXPECT_NE(std::string::npos, out.finish().find("moveQuadsFromIndex move is out of bounds"));
}

TEST_F(TextureAtlasTest, ResizeKeepsQuadsAndCutsTheCount)
{
    CCTextureAtlas* atlas = filled(5, 5);
    EXPECT_TRUE(atlas->resizeCapacity(5));
    EXPECT_TRUE(atlas->resizeCapacity(12));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), tags(atlas));
    // 5 + 7 fills the capacity of 12 and brings the added slots into use, which shows that growing
    // zeroed them.
    atlas->increaseTotalQuadsWith(7);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0}), tags(atlas));
    EXPECT_TRUE(atlas->resizeCapacity(3));
    EXPECT_EQ(3u, atlas->getCapacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), tags(atlas));
    atlas->fillWithEmptyQuadsFromIndex(1, 2);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), tags(atlas));
}

// Capacities past the limit are refused before anything is allocated; the atlas stays as it was.
TEST_F(TextureAtlasTest, RefusesCapacitiesPastTheLimit)
{
    // The first ask is one past the limit. The other two would overflow a 32-bit byte count at 96
    // bytes a quad.
    const unsigned int asks[] = {CCTextureAtlas::kMaxCapacity + 1, 800000000u, 0xFFFFFFFFu};
    for (unsigned int ask : asks)
    {
        SCOPED_TRACE(ask);
        CCTextureAtlas* atlas = filled(2, 2);
        StdoutCapture out;
        EXPECT_FALSE(atlas->resizeCapacity(ask));
        EXPECT_EQ(2u, atlas->getCapacity());
        EXPECT_EQ((std::vector<int>{0, 1}), tags(atlas));
        CCTextureAtlas fresh;
        EXPECT_FALSE(fresh.initWithTexture(texture, ask));
        EXPECT_EQ(0u, fresh.getCapacity());
        EXPECT_EQ(nullptr, fresh.getTexture());
        EXPECT_NE(std::string::npos, out.finish().find("is above the limit of 2097152 quads"));
    }
}

TEST_F(TextureAtlasTest, DrawsUploadOnlyAfterAChange)
{
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 4);
    ccV3F_C4B_T2F_Quad q = solid(-1, -1, 1, 1, {255, 0, 0, 255});
    atlas->updateQuad(&q, 0);
    useColourProgram();
    unsigned int draws = g_uNumberOfDraws;
    // Drawing no quads must neither count as a draw nor clear the dirty flag, or the pending
    // change would be lost.
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_EQ(draws, g_uNumberOfDraws);
    EXPECT_TRUE(atlas->isDirty());
    atlas->drawQuads();
    EXPECT_EQ(draws + 1, g_uNumberOfDraws);
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_TRUE(HeadlessGL::pixel(8, 8).near({255, 0, 0, 255}));
    // The pointer returned is writable, so the atlas has to assume that the caller changes the
    // quads.
    atlas->getQuads();
    EXPECT_TRUE(atlas->isDirty());
}

TEST_F(TextureAtlasTest, TwentyThousandQuadsDrawWithoutWrappedIndices)
{
    const unsigned int count = 20000;
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, count);
    ASSERT_NE(nullptr, atlas);
    // Every quad is empty except one in the first block of 16-bit indices (left half, red) and
    // one past it (right half, green). Indices that wrapped would draw the first one twice
    // and leave the right half empty.
    const unsigned int low = count - 1 - CCTextureAtlas::kMaxQuadsPerShortIndexBlock;
    // An empty quad has no area and draws nothing. 20000 quads have 80000 vertices, more than the
    // 65536 a 16-bit index can tell apart, and the two visible quads lie exactly one block apart,
    // so a wrapped index would land on the red one.
    ccV3F_C4B_T2F_Quad empty = {};
    for (unsigned int i = 0; i < count; i++) atlas->updateQuad(&empty, i);
    ccV3F_C4B_T2F_Quad left = solid(-1, -1, 0, 1, {255, 0, 0, 255});
    ccV3F_C4B_T2F_Quad right = solid(0, -1, 1, 1, {0, 255, 0, 255});
    atlas->updateQuad(&left, low);
    atlas->updateQuad(&right, count - 1);

    useColourProgram();
    unsigned int draws = g_uNumberOfDraws;
    atlas->drawQuads();
    // The counter goes up once per call, even though the indices span more than one block.
    EXPECT_EQ(draws + 1, g_uNumberOfDraws);
    EXPECT_TRUE(HeadlessGL::pixel(4, 8).near({255, 0, 0, 255})) << HeadlessGL::pixel(4, 8);
    EXPECT_TRUE(HeadlessGL::pixel(12, 8).near({0, 255, 0, 255})) << HeadlessGL::pixel(12, 8);

    // Only the quads past the first block.
    glClear(GL_COLOR_BUFFER_BIT);
    // The range runs from low + 1 to the last quad, so it leaves out the red one and the left half
    // stays clear.
    atlas->drawNumberOfQuads(count - low - 1, low + 1);
    EXPECT_TRUE(HeadlessGL::pixel(4, 8).near({0, 0, 0, 0})) << HeadlessGL::pixel(4, 8);
    EXPECT_TRUE(HeadlessGL::pixel(12, 8).near({0, 255, 0, 255})) << HeadlessGL::pixel(12, 8);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(TextureAtlasTest, MissingFileFails)
{
    StdoutCapture out;
    EXPECT_EQ(nullptr, CCTextureAtlas::create("no/such/atlas.png", 4));
    EXPECT_NE(std::string::npos, out.finish().find("Lantern: Could not open file: no/such/atlas.png"));
}

}  // namespace
