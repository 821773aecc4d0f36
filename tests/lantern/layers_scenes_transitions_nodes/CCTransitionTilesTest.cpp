/*
 * Checks the transitions that cut a scene into tiles: which node carries the tile grid, how many
 * tiles it has, and that the grid is switched off at the end. The fixture starts with an empty
 * running scene, and each transition then replaces the running one. Grids are looked at after the
 * first action step and again once runUntil has seen the hand-over, so the node that carries the
 * grid has to be retained across it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "effects/CCTiledGrid3D.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionFadeBL.h"
#include "layers_scenes_transitions_nodes/CCTransitionFadeDown.h"
#include "layers_scenes_transitions_nodes/CCTransitionFadeTR.h"
#include "layers_scenes_transitions_nodes/CCTransitionFadeUp.h"
#include "layers_scenes_transitions_nodes/CCTransitionSplitCols.h"
#include "layers_scenes_transitions_nodes/CCTransitionSplitRows.h"
#include "layers_scenes_transitions_nodes/CCTransitionTurnOffTiles.h"
#include "tests/lantern/layers_scenes_transitions_nodes/TransitionFixture.h"
#include "WindowSize.h"

using namespace lantern;

namespace {

class TransitionTilesTest : public lantern::test::TransitionFixture
{
protected:
    void SetUp() override
    {
        TransitionFixture::SetUp();
        // Gives the first transition a real scene to leave; later ones leave the scene the
        // previous one led to.
        director->runWithScene(CCScene::create());
        frame();
    }
    /** Frames until the director runs scene; false after a limit. */
    bool runUntil(CCScene* scene)
    {
        // The limit stops a transition that never hands over from hanging the test; forty frames
        // are well beyond the one-second durations used here.
        for (int i = 0; i < 40; ++i)
        {
            if (director->getRunningScene() == scene) return true;
            frame();
        }
        return false;
    }
    // Gives null both for a node without a grid and for a grid of another kind.
    static CCTiledGrid3D* tiles(CCNode* node) { return dynamic_cast<CCTiledGrid3D*>(node->getGrid()); }
};

struct TileCase
{
    const char* name;
    std::function<CCTransitionScene*(CCScene*)> create;
};

TEST_F(TransitionTilesTest, TileTransitionsRunTwelveRowsOfTilesOnTheOutgoingScene)
{
    const TileCase cases[] = {
        {"TurnOffTiles", [](CCScene* s) { return CCTransitionTurnOffTiles::create(1, s); }},
        {"FadeTR", [](CCScene* s) { return CCTransitionFadeTR::create(1, s); }},
        {"FadeBL", [](CCScene* s) { return CCTransitionFadeBL::create(1, s); }},
        {"FadeUp", [](CCScene* s) { return CCTransitionFadeUp::create(1, s); }},
        {"FadeDown", [](CCScene* s) { return CCTransitionFadeDown::create(1, s); }},
    };
    struct Window { float w, h; CCSize grid; };
    // The height always gets 12 tiles and the width follows the window's shape: 12 * 960 / 640 is
    // 18. For 20 x 960 that would be 0.25, so the count is raised to 1.
    const Window windows[] = {
        {960, 640, CCSize(18, 12)}, {640, 640, CCSize(12, 12)}, {640, 960, CCSize(8, 12)}, {20, 960, CCSize(1, 12)},
    };
    for (const Window& w : windows)
    {
        lantern::test::useWindow(w.w, w.h);
        for (const TileCase& k : cases)
        {
            SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(int(w.w)) + " x " + std::to_string(int(w.h)));
            CCScene* in = CCScene::create();
            CCTransitionScene* t = k.create(in);
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->isInSceneOnTop());
            CCScene* out = t->getOutScene();
            out->retain();  // read after the hand-over
            director->replaceScene(t);
            // One frame enters the transition and the next lets the action start and attach its
            // grid.
            frame();
            frame();
            ASSERT_NE(tiles(out), nullptr);
            EXPECT_TRUE(tiles(out)->isActive());
            EXPECT_TRUE(tiles(out)->getGridSize().equals(w.grid));
            // These effects fold away only the scene that leaves, so the transition node itself
            // stays without a grid.
            EXPECT_EQ(t->getGrid(), nullptr);
            ASSERT_TRUE(runUntil(in));
            EXPECT_FALSE(tiles(out)->isActive());  // switched off at the end
            out->release();
        }
    }
}

/** Which tiles of the outgoing scene's grid are collapsed to a point. */
std::vector<bool> offTiles(CCTiledGrid3D* grid)
{
    std::vector<bool> off;
    const CCSize s = grid->getGridSize();
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < s.height; ++y)
        {
            // A tile is four corners of three floats each, read as 12 values in a row starting at
            // the bottom left corner. It counts as off only when all of them are 0.
            const ccQuad3 q = grid->tile(CCPoint(x, y));
            const float* p = &q.bl.x;
            bool zero = true;
            for (int i = 0; i < 12; ++i) zero = zero && p[i] == 0;
            off.push_back(zero);
        }
    return off;
}

TEST_F(TransitionTilesTest, TurnOffTilesTransitionsRepeatTheirOrder)
{
    lantern::test::useWindow(96, 64);
    std::vector<bool> first;
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        // Each run gets another seed and another number of draws, 0, 13 or 26, so an order taken
        // from the shared generator would differ between runs.
        srand(40 + run);  // whatever scripts drew meanwhile
        for (int i = 0; i < run * 13; ++i) rand();
        CCScene* in = CCScene::create();
        CCTransitionScene* t = CCTransitionTurnOffTiles::create(1, in);
        ASSERT_NE(t, nullptr);
        CCScene* out = t->getOutScene();
        director->replaceScene(t);
        for (int i = 0; i < 5; ++i) frame();
        ASSERT_NE(tiles(out), nullptr);
        const std::vector<bool> off = offTiles(tiles(out));
        // 96 x 64 is half as wide again as it is high, hence 18 columns of 12 tiles.
        ASSERT_EQ(off.size(), 18u * 12u);
        const long n = std::count(off.begin(), off.end(), true);
        // Some tiles must be off and some still on; with none or all of them off, any order would
        // give the same result and the comparison would prove nothing.
        EXPECT_GT(n, 0);
        EXPECT_LT(n, 18 * 12);
        if (run == 0) first = off; else EXPECT_EQ(off, first);
        ASSERT_TRUE(runUntil(in));
    }
}

TEST_F(TransitionTilesTest, SplitTransitionsSplitTheTransitionItselfAndSwapAtHalfTime)
{
    lantern::test::useWindow(64, 64);
    const TileCase cases[] = {
        {"SplitCols", [](CCScene* s) { return CCTransitionSplitCols::create(1, s); }},
        {"SplitRows", [](CCScene* s) { return CCTransitionSplitRows::create(1, s); }},
    };
    // Matched to cases by index: columns split the width into 3, rows split the height into 3.
    const CCSize grids[] = {CCSize(3, 1), CCSize(1, 3)};
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(cases[c].name);
        CCScene* in = CCScene::create();
        CCTransitionScene* t = cases[c].create(in);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isInSceneOnTop());
        CCScene* out = t->getOutScene();
        // The grid belongs to the transition here, and it is read again after the director has let
        // the transition go.
        t->retain();
        director->replaceScene(t);
        frame();
        frame();
        // Only one scene is shown at a time: the outgoing one while the strips move apart, the
        // incoming one once they come back.
        EXPECT_FALSE(in->isVisible());
        EXPECT_TRUE(out->isVisible());
        ASSERT_NE(tiles(t), nullptr);
        EXPECT_TRUE(tiles(t)->isActive());
        EXPECT_TRUE(tiles(t)->getGridSize().equals(grids[c]));
        EXPECT_EQ(out->getGrid(), nullptr);
        for (int i = 0; i < 5; ++i) frame();  // past half time: the scenes have swapped
        EXPECT_TRUE(in->isVisible());
        EXPECT_FALSE(out->isVisible());
        ASSERT_TRUE(runUntil(in));
        EXPECT_FALSE(tiles(t)->isActive());
        t->release();
    }
}

}  // namespace
