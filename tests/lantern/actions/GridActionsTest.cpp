/*
 * Checks how grid effects give a node its grid, hand it on to later effects and switch it off. The
 * start helper attaches an action to the fixture's node without a scheduler, so the tests call
 * update themselves and then inspect the node's grid, which is the state the actions share.
 * BendProbe is the measurable effect: it moves one vertex by a known amount and records what
 * wrapping actions pass to it. Tests that expect a report compare the script engine's whole list
 * of asserts, so one extra report fails them too.
 */
#include <memory>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/ActionHelpers.h"
#include "actions/CCAccelAmplitude.h"
#include "actions/CCAccelDeccelAmplitude.h"
#include "actions/CCDeccelAmplitude.h"
#include "actions/CCGrid3DAction.h"
#include "actions/CCMoveBy.h"
#include "actions/CCReuseGrid.h"
#include "actions/CCReverseTime.h"
#include "actions/CCSequence.h"
#include "actions/CCStopGrid.h"
#include "actions/CCTiledGrid3DAction.h"
#include "effects/CCGrid3D.h"
#include "effects/CCTiledGrid3D.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using namespace lantern::test;

namespace {

/** A vertex effect with an amplitude: records the rates and times it gets and writes
 *  vertex (1, 1) = original + (10 t, 0, rate). */
class BendProbe : public CCGrid3DAction
{
public:
    // Returns null when initWithDuration refuses the size, which the size test relies on.
    static BendProbe* make(float duration, const CCSize& size)
    {
        return ccCreateIfInit<BendProbe>([&](BendProbe* p) { return p->initWithDuration(duration, size); });
    }
    // Without this override a copy would be a plain CCGridAction, as the last test shows for
    // CCTiledGrid3DAction. The rate and the recorded lists are not carried over: a copy starts at
    // rate 1 with empty lists.
    CCObject* copyWithZone(CCZone* pZone) override
    {
        ActionCopy<BendProbe> copy(pZone);
        CCGridAction::copyWithZone(copy.zone());
        return copy.get();
    }
    void setAmplitudeRate(float amp) override
    {
        rate = amp;
        rates.push_back(amp);
    }
    void update(float t) override
    {
        times.push_back(t);
        // Starting from the original vertex keeps updates from adding up: update(0.25) followed by
        // update(0.5) leaves x moved by 5, not 7.5.
        ccVertex3F v = originalVertex(CCPoint(1, 1));
        v.x += 10 * t;
        v.z += rate;
        setVertex(CCPoint(1, 1), v);
    }
    // With no wrapper to set it, the rate stays 1, so each plain run lifts the vertex by 1 in z.
    float rate = 1;
    std::vector<float> rates, times;
};

class GridActionsTest : public GridEffectFixture
{
protected:
    /** Starts the action on the node and returns the node's grid afterwards. */
    CCGridBase* start(CCAction* action)
    {
        // The returned grid is borrowed from the node and is null if the action could not make
        // one.
        action->startWithTarget(node);
        return node->getGrid();
    }
    // The cast is unchecked, so call this only while the node holds a CCGrid3D.
    ccVertex3F original(int x, int y) { return static_cast<CCGrid3D*>(node->getGrid())->originalVertex(CCPoint(x, y)); }

};

TEST_F(GridActionsTest, StartGivesTheTargetAnActiveGridOfItsKindAndSize)
{
    CCGridBase* tiled = start(CCTiledGrid3DAction::create(1, CCSize(3, 2)));
    ASSERT_NE(dynamic_cast<CCTiledGrid3D*>(tiled), nullptr);
    EXPECT_TRUE(tiled->isActive());
    EXPECT_EQ(tiled->getGridSize().width, 3);
    // This extra reference keeps the old grid alive after the node drops it, so its state and
    // count can still be read. The count is taken after the retain, so the node's release shows as
    // exactly one less.
    tiled->retain();
    const unsigned int held = tiled->retainCount();

    // Another effect replaces it: the old grid is switched off and released by the node.
    CCGridBase* vertex = start(BendProbe::make(1, CCSize(4, 4)));
    ASSERT_NE(dynamic_cast<CCGrid3D*>(vertex), nullptr);
    EXPECT_TRUE(vertex->isActive());
    EXPECT_FALSE(tiled->isActive());
    EXPECT_EQ(tiled->retainCount(), held - 1);
    tiled->release();
}

TEST_F(GridActionsTest, InitRefusesSizesTheGridsCannotIndex)
{
    // Tiles have four vertices each, while a vertex grid shares corners. 129 x 128 needs 66048
    // vertices as tiles but only 130 x 129 = 16770 shared; 256 x 256 needs 257 x 257 = 66049 even
    // when shared, beyond the 65536 a 16-bit index can reach. Zero and fractional sizes are
    // refused for both kinds.
    const struct { float w, h; bool tiled, vertex; } rows[] = {
        {18, 12, true, true}, {0, 12, false, false}, {2.5f, 2, false, false},
        {129, 128, false, true}, {256, 256, false, false}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(CCTiledGrid3DAction::create(1, CCSize(r.w, r.h)) != nullptr, r.tiled) << r.w << "x" << r.h;
        EXPECT_EQ(BendProbe::make(1, CCSize(r.w, r.h)) != nullptr, r.vertex) << r.w << "x" << r.h;
    }
}

TEST_F(GridActionsTest, ReuseCarriesTheShapeToTheNextEffectsOfTheSameSize)
{
    BendProbe* a = BendProbe::make(1, CCSize(2, 2));
    CCGridBase* grid = start(a);
    a->update(1);  // vertex (1, 1) = (48 + 10, 32, 1)
    start(CCReuseGrid::create(2));
    EXPECT_EQ(grid->getReuseGrid(), 2);

    BendProbe* b = BendProbe::make(1, CCSize(2, 2));
    // Taking over the grid uses up one of the two reuses and makes the bent shape the new
    // original, so x now starts at 58 instead of 48.
    EXPECT_EQ(start(b), grid);
    EXPECT_FLOAT_EQ(original(1, 1).x, 58);
    b->update(0.5f);
    EXPECT_EQ(start(BendProbe::make(1, CCSize(2, 2))), grid);
    // The second effect added 10 * 0.5 to 58 and another 1 to z, and the third effect starts from
    // that result.
    EXPECT_FLOAT_EQ(original(1, 1).x, 63);
    EXPECT_FLOAT_EQ(original(1, 1).z, 2);
    EXPECT_EQ(grid->getReuseGrid(), 0);

    // The count is spent: the next effect builds a fresh, flat grid.
    EXPECT_NE(start(BendProbe::make(1, CCSize(2, 2))), grid);
    EXPECT_FLOAT_EQ(original(1, 1).x, 48);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(GridActionsTest, ReuseOfAGridThatCannotBeTakenOverBuildsAFreshOneAfterTheReport)
{
    // Each row breaks one condition for a takeover (size, active state or kind) and keeps the
    // other two.
    const struct { const char* name; CCSize size; bool deactivate; bool tiledNext; } rows[] = {
        {"other size", CCSize(3, 2), false, false},
        {"inactive", CCSize(2, 2), true, false},
        {"other kind", CCSize(2, 2), false, true}};
    for (const auto& r : rows)
    {
        engine->asserts.clear();
        CCGridBase* grid = start(BendProbe::make(1, CCSize(2, 2)));
        // Sets the count directly, so that the next effect tries to take this grid over.
        grid->setReuseGrid(1);
        if (r.deactivate)
            grid->setActive(false);
        CCAction* next = r.tiledNext ? static_cast<CCAction*>(CCTiledGrid3DAction::create(1, r.size))
                                     : BendProbe::make(1, r.size);
        CCGridBase* fresh = start(next);
        // The node may have released the old grid by now, so its pointer is only compared and not
        // followed.
        EXPECT_NE(fresh, grid) << r.name;
        ASSERT_NE(fresh, nullptr) << r.name;
        EXPECT_TRUE(fresh->isActive()) << r.name;
        EXPECT_EQ(fresh->getGridSize().width, r.size.width) << r.name;
        EXPECT_EQ(
            std::vector<std::string>{"CCGridAction: the node's reused grid is inactive or of another size or kind; a "
                                     "new grid replaces it"},
            engine->asserts)
            << r.name;
    }
}

TEST_F(GridActionsTest, StopGridSwitchesAnActiveGridOffAndLeavesItOnTheNode)
{
    start(CCStopGrid::create());  // no grid: nothing
    EXPECT_EQ(node->getGrid(), nullptr);
    // Asking for reuse on a node without a grid does not create one.
    start(CCReuseGrid::create(3));
    EXPECT_EQ(node->getGrid(), nullptr);

    CCGridBase* grid = start(BendProbe::make(1, CCSize(2, 2)));
    start(CCStopGrid::create());
    EXPECT_EQ(node->getGrid(), grid);
    EXPECT_FALSE(grid->isActive());
    start(CCReuseGrid::create(3));  // inactive: nothing
    EXPECT_EQ(grid->getReuseGrid(), 0);
}

TEST_F(GridActionsTest, AccessThroughTheOtherGridKindDoesNothing)
{
    CCTiledGrid3DAction* tiles = CCTiledGrid3DAction::create(1, CCSize(2, 2));
    start(tiles);
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    // Swapping the grid after the start leaves the running action facing a kind it cannot use, so
    // its accesses must check the node's current grid.
    node->setGrid(grid);
    const ccQuad3 quad{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    tiles->setTile(CCPoint(0, 0), quad);
    // The refused read gives zeros; in a tiled 2 x 2 grid this corner would be at x = 48.
    EXPECT_EQ(tiles->originalTile(CCPoint(0, 0)).tr.x, 0);
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            EXPECT_EQ(grid->originalVertex(CCPoint(x, y)).z, 0);

    BendProbe* bend = BendProbe::make(1, CCSize(2, 2));
    start(bend);
    node->setGrid(CCTiledGrid3D::create(CCSize(2, 2)));
    // The probe both reads and writes a vertex here, so both accesses must cope with the tiled
    // grid.
    bend->update(1);
    EXPECT_EQ(bend->originalVertex(CCPoint(1, 1)).x, 0);
}

TEST_F(GridActionsTest, EffectWithoutAGridDoesNothing)
{
    useWindow(0, 0);  // no window: the grid texture cannot be made
    BendProbe* effect = BendProbe::make(1, CCSize(2, 2));
    EXPECT_EQ(start(effect), nullptr);
    // An effect whose start produced no grid still gets updates while it runs, so they must
    // tolerate the null grid.
    effect->update(0.5f);
    EXPECT_EQ(effect->originalVertex(CCPoint(1, 1)).x, 0);
}

TEST_F(GridActionsTest, AmplitudeWrappersRampTheRateAndDriveTheInnerEffect)
{
    struct Row
    {
        const char* name;
        // The lambdas return different wrapper classes; std::function converts each result to the
        // common base pointer.
        std::function<CCActionInterval*(CCAction*)> wrap;
        std::vector<float> rates;  // at t = 0.25, 0.5, 0.75
    };
    // At time t the rates are t, 1 - t, and 2t up to the middle then 2(1 - t), so the last gives
    // 0.5 at t = 0.75. These fractions are exact in a float, which allows comparison with ==.
    const std::vector<Row> rows = {
        {"accel", [](CCAction* a) { return CCAccelAmplitude::create(a, 2); }, {0.25f, 0.5f, 0.75f}},
        {"deccel", [](CCAction* a) { return CCDeccelAmplitude::create(a, 2); }, {0.75f, 0.5f, 0.25f}},
        {"accel-deccel", [](CCAction* a) { return CCAccelDeccelAmplitude::create(a, 2); }, {0.5f, 1.0f, 0.5f}}};
    for (const Row& r : rows)
    {
        // The inner effect lasts 1 and the wrapper 2: the wrapper keeps its own duration and
        // passes its time on unchanged.
        BendProbe* inner = BendProbe::make(1, CCSize(2, 2));
        CCActionInterval* wrapper = r.wrap(inner);
        ASSERT_NE(wrapper, nullptr) << r.name;
        EXPECT_EQ(wrapper->getDuration(), 2) << r.name;
        start(wrapper);
        ASSERT_NE(node->getGrid(), nullptr) << r.name;
        for (float t : {0.25f, 0.5f, 0.75f})
            wrapper->update(t);
        EXPECT_EQ(r.rates, inner->rates) << r.name;
        EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f}), inner->times) << r.name;

        // Copies and reverses are wrappers of the same class.
        std::unique_ptr<CCObject, void (*)(CCObject*)> copy(wrapper->copy(), [](CCObject* o) { o->release(); });
        // typeid demands the exact class, where a dynamic_cast would also accept a subclass.
        EXPECT_EQ(typeid(*copy), typeid(*wrapper)) << r.name;
        CCActionInterval* reversed = wrapper->reverse();
        ASSERT_NE(reversed, nullptr) << r.name;
        EXPECT_EQ(typeid(*reversed), typeid(*wrapper)) << r.name;
        EXPECT_EQ(reversed->getDuration(), 2) << r.name;
    }
    // An action that is not a running effect has no amplitude to ramp, so create returns null.
    EXPECT_EQ(CCAccelAmplitude::create(CCStopGrid::create(), 1), nullptr);
}

TEST_F(GridActionsTest, GridInstantsCopyAsThemselves)
{
    std::unique_ptr<CCObject, void (*)(CCObject*)> stop(CCStopGrid::create()->copy(), [](CCObject* o) { o->release(); });
    EXPECT_NE(dynamic_cast<CCStopGrid*>(stop.get()), nullptr);
    CCReuseGrid* reuse = static_cast<CCReuseGrid*>(CCReuseGrid::create(2)->copy()->autorelease());
    // The detour through CCObject makes this a real run-time check; casting a CCReuseGrid pointer
    // to its own type would succeed without looking at the object.
    ASSERT_NE(dynamic_cast<CCReuseGrid*>(static_cast<CCObject*>(reuse)), nullptr);
    start(BendProbe::make(1, CCSize(2, 2)));
    start(reuse);
    // Running the copy shows that it kept the count of 2.
    EXPECT_EQ(node->getGrid()->getReuseGrid(), 2);

    // A bare grid action copies as a plain grid action, which has no grid of its own.
    CCGridAction* bare = static_cast<CCGridAction*>(CCTiledGrid3DAction::create(1, CCSize(2, 2))->copy()->autorelease());
    EXPECT_EQ(typeid(*bare), typeid(CCGridAction));
    EXPECT_EQ(bare->getGrid(), nullptr);
    // Left by the getGrid call just above.
    EXPECT_EQ(std::vector<std::string>{"CCGridAction::getGrid: a plain grid action makes no grid; a 3D or tiled grid "
                                       "action does"},
              engine->asserts);
    EXPECT_NE(dynamic_cast<CCReverseTime*>(bare->reverse()), nullptr);
}

}  // namespace
