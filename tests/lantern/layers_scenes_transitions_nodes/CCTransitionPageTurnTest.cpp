/*
 * Checks which scene a page-turn transition folds and how finely its grid is cut. The first test
 * drives the transition by hand instead of handing it to the director: the outgoing scene enters,
 * then the transition, then the action manager is stepped, and exit and cleanup close each round.
 * The fixture gives each test a GL context, an autorelease pool and a recording script engine.
 */
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "WindowSize.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "actions/CCGridAction.h"
#include "effects/CCGrid3D.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionPageTurn.h"
#include "math/gl_matrix.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

class TransitionPageTurnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCPoolManager::sharedPoolManager()->push();
        RecordingScriptEngine::install();
    }
    void TearDown() override
    {
        // Running actions are dropped before the pool is popped and while the GL context, a
        // member, still exists.
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        CCPoolManager::sharedPoolManager()->pop();
        RecordingScriptEngine::uninstall();
        kmGLFreeAll();
    }
    lantern::test::HeadlessGL gl{16, 16};
};

TEST_F(TransitionPageTurnTest, TheTurningSceneGetsSixteenCellsAlongTheLongerSide)
{
    // The longer side gets 16 cells and the other 12; a square counts as tall, so 640 x 640 gives
    // 12 x 16.
    const struct { float w, h; bool back; float gridW, gridH; } rows[] = {
        {960, 640, false, 16, 12}, {640, 960, false, 12, 16}, {640, 640, true, 12, 16}, {960, 640, true, 16, 12}};
    for (const auto& r : rows)
    {
        lantern::test::useWindow(r.w, r.h);
        CCScene* in = CCScene::create();
        CCTransitionPageTurn* t = CCTransitionPageTurn::create(1, in, r.back);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->isInSceneOnTop(), r.back);
        t->getOutScene()->onEnter();  // the scene that was running
        t->onEnter();
        // A step of zero time is enough to start the action and put its grid on the scene.
        CCDirector::sharedDirector()->getActionManager()->update(0);
        // Going back, the incoming scene is the page that turns; otherwise it is the outgoing one.
        CCScene* turning = r.back ? t->getInScene() : t->getOutScene();
        CCGrid3D* grid = dynamic_cast<CCGrid3D*>(turning->getGrid());
        ASSERT_NE(grid, nullptr) << r.w << "x" << r.h;
        EXPECT_TRUE(grid->isActive());
        EXPECT_EQ(grid->getGridSize().width, r.gridW) << r.w << "x" << r.h;
        EXPECT_EQ(grid->getGridSize().height, r.gridH) << r.w << "x" << r.h;
        EXPECT_TRUE(turning->isVisible());
        EXPECT_EQ((r.back ? t->getOutScene() : t->getInScene())->getGrid(), nullptr);
        t->onExit();
        t->cleanup();
    }
}

TEST_F(TransitionPageTurnTest, ActionSidesAreAtLeastOneAndANullSceneFailsTheCreate)
{
    lantern::test::useWindow(96, 64);
    CCTransitionPageTurn* t = CCTransitionPageTurn::create(2, CCScene::create(), false);
    ASSERT_NE(t, nullptr);
    // A width of 0 comes back as 1, while the duration stays the transition's own 2.
    CCActionInterval* a = t->actionWithSize(CCSize(0, -3));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<CCGridAction*>(a)->getGridSize().width, 1);
    EXPECT_EQ(a->getDuration(), 2);
    EXPECT_EQ(CCTransitionPageTurn::create(1, nullptr, true), nullptr);
}

}  // namespace
