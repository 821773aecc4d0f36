/*
 * Tests what the vertex grid and the tiled grid have in common: creation limits, texture size, and
 * drawing a node by way of a texture. The main method is comparison: a picture is drawn without a
 * grid, then again through a flat mesh, and the pixels must agree on the screen and inside a
 * render texture. Other tests check that the framebuffer, viewport and projection are put back
 * afterwards. The last one expects the plain base class to report its mesh operations and do
 * nothing.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "actions/CCPageTurn3D.h"
#include "actions/CCWaves3D.h"
#include "base_nodes/CCNode.h"
#include "lantern/misc_nodes/MiscNodesFixture.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class GridBaseTest : public GridFixture
{
protected:
    /** A node moved by its own transform, with a red and a green child and a red grandchild:
     *  nothing symmetric, so flips and offsets show. */
    static CCNode* picture()
    {
        CCNode* root = CCNode::create();
        root->setPosition(CCPoint(5, 3));
        root->addChild(filledRect(4, 6, 40, 30));
        CCNode* right = filledRect(50, 20, 86, 58, kGreenF);
        right->addChild(filledRect(60, 40, 70, 44));
        root->addChild(right);
        return root;
    }
    // Clears first, so two results differ only by how the node was drawn.
    static std::vector<unsigned char> drawn(CCNode* node)
    {
        clearScreen();
        node->visit();
        return frame();
    }
};

TEST_F(GridBaseTest, GridTextureIsAPowerOfTwoAtLeastTheWindow)
{
    // Each side is rounded up by itself: 96 becomes 128, while 64 is a power of two already and
    // stays. The content size remains that of the window, and the step is the window divided by
    // the cells, 960 / 16 = 60.
    const struct { float w, h; unsigned int texW, texH; } rows[] = {
        {960, 640, 1024, 1024}, {96, 64, 128, 64}, {640, 960, 1024, 1024}, {1024, 768, 1024, 1024}};
    for (const auto& r : rows)
    {
        // Comes before the grid is made, because creation takes the window's size.
        useWindow(r.w, r.h);
        CCGrid3D* grid = CCGrid3D::create(CCSize(16, 12));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getTexture()->getPixelsWide(), r.texW) << r.w << "x" << r.h;
        EXPECT_EQ(grid->getTexture()->getPixelsHigh(), r.texH) << r.w << "x" << r.h;
        EXPECT_EQ(grid->getTexture()->getContentSize().width, r.w);
        EXPECT_EQ(grid->getStep().x, r.w / 16);
        EXPECT_EQ(grid->getStep().y, r.h / 12);
        EXPECT_FALSE(grid->isActive());
        EXPECT_EQ(grid->getReuseGrid(), 0);
    }
}

TEST_F(GridBaseTest, SizesTheIndicesCannotAddressAreRefused)
{
    // Indices are 16 bits wide and can address 65536 vertices. The vertex grid needs (w + 1) * (h
    // + 1): 255 x 255 gives exactly 65536, while 256 x 255 gives 65792. The tiled grid needs 4 per
    // tile: 128 x 128 gives 65536, while 129 x 128 gives 66048. That is why 16385 x 1 suits the
    // first (32772) but not the second (65540). Zero, negative, fractional and NaN sizes are
    // refused by both.
    const struct { float w, h; bool vertex, tiled; } rows[] = {
        {1, 1, true, true},        {255, 255, true, false}, {256, 255, false, false}, {128, 128, true, true},
        {129, 128, true, false},   {0, 4, false, false},   {4, 0, false, false},     {1.5f, 2, false, false},
        {-3, 2, false, false},     {NAN, 2, false, false}, {1, 65535, false, false}, {16384, 1, true, true}, {16385, 1, true, false}};
    for (const auto& r : rows)
    {
        CCGrid3D* grid = CCGrid3D::create(CCSize(r.w, r.h));
        EXPECT_EQ(grid != nullptr, r.vertex) << r.w << "x" << r.h;
        CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(r.w, r.h));
        EXPECT_EQ(tiled != nullptr, r.tiled) << r.w << "x" << r.h;
    }
}

TEST_F(GridBaseTest, NoWindowOrNoTextureFailsTheGrid)
{
    useWindow(0, 0);
    EXPECT_EQ(CCGrid3D::create(CCSize(2, 2)), nullptr);
    // The window is valid again, so the missing texture is the one cause of the next failure.
    useWindow(kWidth, kHeight);
    CCGrid3D* grid = new CCGrid3D();
    EXPECT_FALSE(grid->initWithSize(CCSize(2, 2), nullptr, false));
    // A failed init leaves the object with its creator, who still has to release it.
    grid->release();
}

TEST_F(GridBaseTest, FlatMeshDrawsTheSamePixelsAsNoGrid)
{
    CCNode* node = picture();
    const std::vector<unsigned char> plain = drawn(node);
    // Pixel (15, 11) is the node's offset (5, 3) plus (10, 8), a point in the red child. Without
    // this check two blank pictures would also count as equal.
    ASSERT_EQ(plain[((8 + 3) * kWidth + 10 + 5) * 4], 255) << "the picture is drawn";

    // Five columns over 96 pixels make steps of 19.2, so tile edges fall between pixels and a gap
    // or overlap at a seam would show.
    for (CCGridBase* grid : std::vector<CCGridBase*>{CCGrid3D::create(CCSize(8, 6)), CCTiledGrid3D::create(CCSize(5, 3))})
    {
        ASSERT_NE(grid, nullptr);
        node->setGrid(grid);
        grid->setActive(true);
        expectSamePixels(plain, drawn(node), kWidth);
        // Back on the screen with the window viewport.
        EXPECT_EQ(HeadlessGL::integer(GL_FRAMEBUFFER_BINDING), 0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], kWidth);
        EXPECT_EQ(viewport[3], kHeight);
    }
}

TEST_F(GridBaseTest, EffectsWithAFlatMeshDrawTheSamePixelsAndABentOneDoesNot)
{
    CCNode* node = picture();
    const std::vector<unsigned char> plain = drawn(node);
    // Neither effect bends its mesh at time 0, so the picture must come out unchanged.
    const std::vector<CCGridAction*> flat = {CCWaves3D::create(1, CCSize(12, 8), 3, 0), CCPageTurn3D::create(1, CCSize(16, 12))};
    for (CCGridAction* effect : flat)
    {
        effect->startWithTarget(node);
        effect->update(0);
        expectSamePixels(plain, drawn(node), kWidth);
    }
    CCPageTurn3D* turn = CCPageTurn3D::create(1, CCSize(16, 12));
    turn->startWithTarget(node);
    turn->update(0.5f);
    // Guards the comparisons above: if effects had no influence on drawing at all, those would
    // pass too.
    EXPECT_NE(plain, drawn(node));
}

TEST_F(GridBaseTest, FlatMeshInsideARenderTextureDrawsTheSamePixels)
{
    CCNode* node = picture();
    CCRenderTexture* rt = CCRenderTexture::create(kWidth, kHeight);
    ASSERT_NE(rt, nullptr);
    // The picture is copied out because the image, owned by the unique_ptr, is gone when the
    // lambda returns. While the node is visited the render texture is the target, so a grid that
    // went back to the screen's framebuffer afterwards would leave its picture out of the
    // snapshot.
    auto snapshot = [&]() {
        rt->beginWithClear(0.2f, 0.2f, 0.2f, 1);
        node->visit();
        rt->end();
        std::unique_ptr<CCImage> image(rt->newCCImage(false));
        const unsigned char* data = image->getData();
        return std::vector<unsigned char>(data, data + kWidth * kHeight * 4);
    };
    const std::vector<unsigned char> plain = snapshot();
    CCGrid3D* grid = CCGrid3D::create(CCSize(4, 4));
    ASSERT_NE(grid, nullptr);
    node->setGrid(grid);
    grid->setActive(true);
    expectSamePixels(plain, snapshot(), kWidth);
}

TEST_F(GridBaseTest, DrawingRestoresTheViewportAndProjectionThatWereCurrent)
{
    CCNode* node = picture();
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    ASSERT_NE(grid, nullptr);
    node->setGrid(grid);
    grid->setActive(true);

    // Differs in size from the window, so a grid that restored the window's viewport in place of
    // the current one would be noticed.
    CCRenderTexture* rt = CCRenderTexture::create(40, 20);
    ASSERT_NE(rt, nullptr);
    rt->begin();
    GLint before[4], after[4];
    glGetIntegerv(GL_VIEWPORT, before);
    kmMat4 projectionBefore, projectionAfter;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &projectionBefore);
    const GLint framebuffer = HeadlessGL::integer(GL_FRAMEBUFFER_BINDING);
    node->visit();
    glGetIntegerv(GL_VIEWPORT, after);
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &projectionAfter);
    // Checked before end(), which changes the binding itself.
    EXPECT_EQ(HeadlessGL::integer(GL_FRAMEBUFFER_BINDING), framebuffer);
    rt->end();
    EXPECT_EQ(std::vector<GLint>(before, before + 4), std::vector<GLint>(after, after + 4));
    EXPECT_EQ(std::vector<float>(projectionBefore.mat, projectionBefore.mat + 16),
              std::vector<float>(projectionAfter.mat, projectionAfter.mat + 16));
    // Confirms that the state compared was the render texture's, not the window's.
    EXPECT_EQ(before[2], 40);
}

TEST_F(GridBaseTest, DeactivatingReappliesTheDirectorProjection)
{
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    ASSERT_NE(grid, nullptr);
    grid->setActive(true);
    // Spoils the projection on purpose. Identity has 1 in the first entry, the director's 2-D
    // projection 2 / 96, so the value read at the end tells which one is current.
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    grid->setActive(false);
    kmMat4 projection;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &projection);
    EXPECT_FLOAT_EQ(projection.mat[0], 2.0f / kWidth);
}

TEST_F(GridBaseTest, BaseMeshOperationsAreAbstract)
{
    CCGridBase* base = new CCGridBase();
    base->blit();
    base->reuse();
    base->calculateVertexPoints();
    // The whole list is compared, so each call must report exactly once and in this order.
    EXPECT_EQ((std::vector<std::string>{"CCGridBase::blit: a plain grid base has no grid to draw; nothing is drawn",
                                        "CCGridBase::reuse: a plain grid base has no grid to reuse; nothing changes",
                                        "CCGridBase::calculateVertexPoints: a plain grid base has no vertices; nothing "
                                        "is made"}),
              engine->asserts);
    base->release();
}

}  // namespace
