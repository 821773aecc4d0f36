#ifndef LANTERN_TESTS_MISC_NODES_MISCNODESFIXTURE_H
#define LANTERN_TESTS_MISC_NODES_MISCNODESFIXTURE_H

#include "CCDirector.h"
#include "draw_nodes/CCDrawNode.h"
#include "lantern/draw_nodes/DrawFixture.h"
#include "platform/linux/view/CCEGLView.h"

namespace lantern {
namespace test {

const ccColor4F kRedF = {1, 0, 0, 1};
const ccColor4F kGreenF = {0, 1, 0, 1};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

/** A draw node filling the rectangle (x0, y0)-(x1, y1) of its space. */
inline CCDrawNode* filledRect(float x0, float y0, float x1, float y1, const ccColor4F& colour = kRedF)
{
    const CCPoint corners[4] = {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x1, y1), CCPoint(x0, y1)};
    CCDrawNode* node = CCDrawNode::create();
    node->drawPolygon(corners, 4, colour, 0, colour);
    return node;
}

/** A draw test whose director has a GL view over the surface, for the scissor it sets. */
class GLViewDrawTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        view = new CCEGLView();
        view->setSurface(gl.surface());
        CCDirector::sharedDirector()->setOpenGLView(view);
        clearSurface();
    }
    void TearDown() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->end();
        director->mainLoop();
        delete view;
        DrawTest::TearDown();
    }
    CCEGLView* view = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
