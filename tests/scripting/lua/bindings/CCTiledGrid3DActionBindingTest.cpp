// Tiled effects from Lua: every class through its creation forms, the two forms of the turn-off
// effect and its seed, the grids of the splits, and tiled effects run on a node over frames.

#include <gtest/gtest.h>

#include "actions/CCSplitCols.h"
#include "actions/CCSplitRows.h"
#include "actions/CCTurnOffTiles.h"
#include "effects/CCGridBase.h"
#include "effects/CCTiledGrid3D.h"
#include "tests/scripting/lua/bindings/GridBindingFixture.h"

using namespace lantern;

namespace {

using CCTiledGrid3DActionBindingTest = test::GridBindingTest;

// Creates tiled effects from Lua and inspects the C++ actions behind them, then runs some on a
// node and looks at the grid they leave. Tests keep an action in a Lua global and fetch it with
// global, so that SeedPeek and sizeOf can read the seed and grid size. The creation tests need no
// frames; the last test uses the OpenGL fixture and steps time by hand.
struct SeedPeek : CCTurnOffTiles
{
    // Naming the member through the derived class satisfies the access check. The resulting
    // pointer still belongs to CCTurnOffTiles, so it applies to a plain object of that class
    // without a cast.
    static unsigned int seedOf(CCTurnOffTiles* a) { return a->*(&SeedPeek::m_nSeed); }
};

// Gives columns then rows, such as 3x2. The casts drop the decimals that to_string would print for
// floats.
std::string sizeOf(CCGridAction* a)
{
    return std::to_string(int(a->getGridSize().width)) + "x" + std::to_string(int(a->getGridSize().height));
}

TEST_F(CCTiledGrid3DActionBindingTest, TiledEffectsThroughTheirCreationForms)
{
    // A row holds a class name and then the arguments for its create. The splits take a plain
    // number where the others take a CCSize.
    run("effects = {\n"
        "  {'CCShakyTiles3D', 1.5, CCSize(4, 3), 2, true},\n"
        "  {'CCShatteredTiles3D', 1.5, CCSize(4, 3), 2, false},\n"
        "  {'CCShuffleTiles', 1.5, CCSize(4, 3), 7},\n"
        "  {'CCFadeOutTRTiles', 1.5, CCSize(4, 3)},\n"
        "  {'CCFadeOutBLTiles', 1.5, CCSize(4, 3)},\n"
        "  {'CCFadeOutUpTiles', 1.5, CCSize(4, 3)},\n"
        "  {'CCFadeOutDownTiles', 1.5, CCSize(4, 3)},\n"
        "  {'CCWavesTiles3D', 1.5, CCSize(4, 3), 2, 5},\n"
        "  {'CCJumpTiles3D', 1.5, CCSize(4, 3), 2, 5},\n"
        "  {'CCSplitRows', 1.5, 5},\n"
        "  {'CCSplitCols', 1.5, 5},\n"
        "}");
    // The class table is argument #1 and the duration #2, so a bad grid size is reported as #3.
    // The sequence lasts 1 because stopping the grid adds no time.
    const Case cases[] = {
        {"checkAll(effects)", "all"},
        {"CCFadeOutUpTiles:create(1, nil)", argError("create", 3, "nil", "value")},
        {"CCShuffleTiles:create(1, CCPoint(2, 2), 3)", argError("create", 3, "CCPoint", "CCSize")},
        {"CCShatteredTiles3D:create(1, CCSize(2, 2), 3, 'yes')", argError("create", 5, "string", "boolean")},
        {"CCSplitRows:create(1, CCSize(1, 5))", argError("create", 3, "CCSize", "number")},
        // Base chains: the fades below the top-right one, and every tiled effect a finite-time action.
        {"kind(CCFadeOutDownTiles:create(1, CCSize(2, 2)):reverse()), "
         "CCSequence:createWithTwoActions(CCSplitCols:create(1, 2), CCStopGrid:create()):getDuration()",
         "CCReverseTime,1"},
        // The engine refuses a grid that is not whole or has a side below 1.
        {"CCFadeOutTRTiles:create(1, CCSize(2, 0)), CCSplitRows:create(1, 0)", "nil,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCTiledGrid3DActionBindingTest, TurnOffTilesSeedsAndSplitGrids)
{
    run("plain = CCTurnOffTiles:create(1, CCSize(3, 2))\n"
        "seeded = CCTurnOffTiles:create(1, CCSize(3, 2), 9)\n"
        "numeric = CCTurnOffTiles:create(1, CCSize(3, 2), '4')\n"
        "rows = CCSplitRows:create(1, 5)\n"
        "cols = CCSplitCols:create(1, 5)");
    // The form without a seed leaves it at 0. The string '4' is accepted as a number, while 'x' is
    // refused below.
    EXPECT_EQ(0u, SeedPeek::seedOf(global<CCTurnOffTiles>("plain")));
    EXPECT_EQ(9u, SeedPeek::seedOf(global<CCTurnOffTiles>("seeded")));
    EXPECT_EQ(4u, SeedPeek::seedOf(global<CCTurnOffTiles>("numeric")));
    EXPECT_EQ("3x2", sizeOf(global<CCTurnOffTiles>("plain")));
    // A split cuts in one direction only: five rows are a grid 1 wide and 5 high, five columns the
    // reverse.
    EXPECT_EQ("1x5", sizeOf(global<CCSplitRows>("rows")));
    EXPECT_EQ("5x1", sizeOf(global<CCSplitCols>("cols")));

    const Case cases[] = {
        {"kind(plain), kind(seeded)", "CCTurnOffTiles,CCTurnOffTiles"},
        {"CCTurnOffTiles:create(1, CCSize(3, 2), 'x')", argError("create", 4, "string", "number")},
        {"CCTurnOffTiles:create(1, CCSize(3, 2), 9, 1)", argError("create", 5, "number", "[no object]")},
        {"CCTurnOffTiles:create(1)", argError("create", 3, "[no object]", "CCSize")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Lua fills the missing values with nil, so this one assignment clears all five globals.
    run("plain, seeded, numeric, rows, cols = nil");
}

using CCTiledGrid3DActionGLBindingTest = test::GridGLBindingTest;

TEST_F(CCTiledGrid3DActionGLBindingTest, TiledEffectsRunOverFramesAndLeaveTheirGridOnTheNode)
{
    // activeAfter is false only for the sequence that ends in CCStopGrid; the other effects finish
    // with their grid still switched on.
    const struct
    {
        const char* action;
        bool activeAfter;
    } runs[] = {
        {"CCFadeOutTRTiles:create(0.5, CCSize(4, 4))", true},
        {"CCTurnOffTiles:create(0.5, CCSize(4, 4), 3)", true},
        {"CCSplitRows:create(0.5, 3)", true},
        {"CCDeccelAmplitude:create(CCWavesTiles3D:create(1, CCSize(2, 2), 1, 4), 0.5)", true},
        {"CCSequence:createWithTwoActions(CCShuffleTiles:create(0.5, CCSize(4, 4), 1), CCStopGrid:create())", false},
    };
    for (const auto& r : runs)
    {
        run(std::string("n:runAction(") + r.action + ")");
        // A step of no time starts the action, which is when the node receives its grid, without
        // moving the effect forward.
        step(1, 0);
        CCGridBase* grid = node()->getGrid();
        // Fatal because the grid is used right after. The cast gives null both for a missing grid
        // and for one of another kind.
        ASSERT_NE(nullptr, dynamic_cast<CCTiledGrid3D*>(grid)) << r.action;
        EXPECT_TRUE(grid->isActive()) << r.action;
        // Five steps of 0.125 make 0.625 seconds, past the 0.5 of the longest run. The wave inside
        // CCDeccelAmplitude is made with 1 second, but the wrapper's 0.5 decides.
        step(5, 0.125f);
        EXPECT_EQ("0", eval("n:numberOfRunningActions()")) << r.action;
        // The same pointer shows that stopping a grid switches it off and does not take it from
        // the node.
        EXPECT_EQ(grid, node()->getGrid()) << r.action;
        EXPECT_EQ(r.activeAfter, grid->isActive()) << r.action;
    }
}

}  // namespace
