/*
 * Checks the spline actions: the path through their points, reversal, copying, movement from
 * outside during a run, and the limits of one point, no points and times beyond the run. Point
 * lists are built with points(), handed to an action, and the node's position is compared after
 * direct updates or timed ticks. Absolute splines use the points as positions, while the By forms
 * add them to where the node starts.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "actions/CCCardinalSplineBy.h"
#include "actions/CCCardinalSplineTo.h"
#include "actions/CCCatmullRomBy.h"
#include "actions/CCCatmullRomTo.h"
#include "actions/CCSequence.h"
#include "cocoa/CCPointArray.h"
#include "support/RecordingScriptEngine.h"
#include "tests/lantern/actions/ActionFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

CCPointArray* points(std::initializer_list<CCPoint> list)
{
    CCPointArray* array = CCPointArray::create(0);
    for (const CCPoint& p : list)
        array->add(p);
    return array;
}

// Copies the points out, so size and elements can be checked like those of any vector.
std::vector<CCPoint> pointsOf(CCPointArray* array)
{
    std::vector<CCPoint> out;
    for (unsigned int i = 0; i < array->count(); ++i)
        out.push_back(array->get(i));
    return out;
}

// Stores the point first so that the argument is evaluated once though both coordinates are
// checked. The do-while makes the macro a single statement.
#define EXPECT_POINT(ex, ey, p)          \
    do {                                 \
        const CCPoint q_ = (p);          \
        EXPECT_NEAR((ex), q_.x, 1e-4f);  \
        EXPECT_NEAR((ey), q_.y, 1e-4f);  \
    } while (0)

class SplineActionTest : public ActionFixture
{
protected:
    void TearDown() override
    {
        // Done here and not in the test body, so the engine is removed even when a failed ASSERT
        // leaves the test early.
        RecordingScriptEngine::uninstall();
        ActionFixture::TearDown();
    }
};

TEST_F(SplineActionTest, CatmullRomPassesThroughItsPointsAtSegmentBoundaries)
{
    CCCatmullRomTo* spline = CCCatmullRomTo::create(1, points({{0, 0}, {100, 40}, {200, 0}}));
    EXPECT_FLOAT_EQ(0.5f, spline->getTension());
    spline->startWithTarget(node);
    // Three points make two segments of equal time, so the middle point is reached at 0.5.
    const struct { float t, x, y; } cases[] = {{0, 0, 0}, {0.5f, 100, 40}, {1, 200, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        spline->update(c.t);
        EXPECT_POINT(c.x, c.y, node->getPosition());
    }
    // t = 1 lands exactly on the last point.
    EXPECT_EQ(200, node->getPositionX());
    EXPECT_EQ(0, node->getPositionY());

    // Between points the curve follows the Catmull-Rom weights, the last segment using the
    // last point as both outer controls.
    spline->update(0.75f);
    // 0.75 is the middle of the second segment, hence the local time 0.5; the other 0.5 is the
    // tension.
    const CCPoint expected = ccCardinalSplineAt(CCPoint(0, 0), CCPoint(100, 40), CCPoint(200, 0), CCPoint(200, 0), 0.5f, 0.5f);
    EXPECT_POINT(expected.x, expected.y, node->getPosition());
    // The weights are -1/32, 17/32, 17/32 and -1/32: x = (1700 + 3400 - 200) / 32 = 153.125 and y
    // = 17 * 40 / 32 = 21.25.
    EXPECT_POINT(153.125f, 21.25f, expected);
}

TEST_F(SplineActionTest, ByRunsFromTheStartPositionAndItsReverseRetracesThePath)
{
    node->setPosition(CCPoint(100, 100));
    CCCardinalSplineBy* by = CCCardinalSplineBy::create(1, points({{0, 0}, {50, 0}, {50, 50}}), 0.5f);
    run(by);
    // A tick of zero length shows the start position before any time has passed.
    tick(0);
    EXPECT_POINT(100, 100, node->getPosition());
    tick(0.5f);
    EXPECT_POINT(150, 100, node->getPosition());
    tick(0.5f);
    EXPECT_POINT(150, 150, node->getPosition());
    EXPECT_EQ(0u, running());

    // The path back is measured from the old end (10, 10): first to (10, 0), an offset of (0,
    // -10), then to (0, 0), an offset of (-10, -10). The list still has to begin with (0, 0).
    CCCardinalSplineBy* rev = static_cast<CCCardinalSplineBy*>(
        CCCardinalSplineBy::create(1, points({{0, 0}, {10, 0}, {10, 10}}), 0.5f)->reverse());
    EXPECT_EQ(typeid(CCCardinalSplineBy), typeid(*rev));
    const std::vector<CCPoint> revPoints = pointsOf(rev->getPoints());
    ASSERT_EQ(3u, revPoints.size());
    EXPECT_POINT(0, 0, revPoints[0]);
    EXPECT_POINT(0, -10, revPoints[1]);
    EXPECT_POINT(-10, -10, revPoints[2]);

    // A To reverse runs the points backwards; both keep the tension.
    CCActionInterval* toRev = CCCardinalSplineTo::create(1, points({{1, 2}, {3, 4}}), 0.2f)->reverse();
    EXPECT_EQ(typeid(CCCardinalSplineTo), typeid(*toRev));
    EXPECT_FLOAT_EQ(0.2f, static_cast<CCCardinalSplineTo*>(toRev)->getTension());
    EXPECT_POINT(3, 4, static_cast<CCCardinalSplineTo*>(toRev)->getPoints()->get(0));
    EXPECT_FLOAT_EQ(0.5f, static_cast<CCCardinalSplineTo*>(CCCatmullRomBy::create(1, points({{0, 0}, {1, 1}}))->reverse())->getTension());
}

TEST_F(SplineActionTest, ForeignMovementIsAccumulatedOnlyOnFramesItHappens)
{
    // A straight line along x, so the plain spline position is easy to name.
    CCCardinalSplineTo* spline = CCCardinalSplineTo::create(1, points({{0, 0}, {100, 0}, {200, 0}}), 1.0f);
    spline->startWithTarget(node);
    spline->update(0.25f);
    // Kept for the restart at the end, which has to arrive at the same place.
    const CCPoint plainQuarter = node->getPosition();

    // Movement from outside between two updates. The next update sees the node away from where the
    // spline left it and adds the 10 to its own 100.
    node->setPosition(node->getPosition() + CCPoint(10, 0));
    spline->update(0.5f);
    EXPECT_POINT(110, 0, node->getPosition());

    // Nobody moved the node since the last update, so it is placed on the plain curve, without the
    // earlier 10.
    spline->update(0.75f);
    const CCPoint plain75 = ccCardinalSplineAt(CCPoint(0, 0), CCPoint(100, 0), CCPoint(200, 0), CCPoint(200, 0), 1.0f, 0.5f);
    EXPECT_POINT(plain75.x, plain75.y, node->getPosition());

    node->setPosition(node->getPosition() + CCPoint(5, 0));
    // The new shift of 5 joins the 10 gathered before: 200 + 10 + 5 = 215.
    spline->update(1);
    EXPECT_POINT(215, 0, node->getPosition());

    // A new start forgets what was accumulated.
    spline->startWithTarget(node);
    spline->update(0.25f);
    EXPECT_POINT(plainQuarter.x, plainQuarter.y, node->getPosition());
}

TEST_F(SplineActionTest, CopiesKeepTheirOwnClassAndSharePoints)
{
    CCPointArray* offsets = points({{0, 0}, {50, 0}, {50, 50}});
    CCCatmullRomBy* original = CCCatmullRomBy::create(1, offsets);
    CCCatmullRomBy* copy = static_cast<CCCatmullRomBy*>(original->copy());
    copy->autorelease();
    EXPECT_EQ(typeid(CCCatmullRomBy), typeid(*copy));
    // Compares pointers: the copy refers to the same array object, so a change to the array would
    // reach both actions.
    EXPECT_EQ(offsets, copy->getPoints());
    EXPECT_FLOAT_EQ(1, copy->getDuration());

    // The copy, run inside a copied sequence, ends where the original ends.
    CCNode* other = CCNode::create();
    node->setPosition(CCPoint(100, 100));
    other->setPosition(CCPoint(100, 100));
    // The offsets add up over the sequence: (100, 100) + (50, 50) + (-10, 0) = (140, 150).
    CCSequence* seq = CCSequence::createWithTwoActions(original, CCCatmullRomBy::create(0.5f, points({{0, 0}, {-10, 0}})));
    run(seq);
    run(static_cast<CCAction*>(seq->copy()->autorelease()), other);
    tick(0);
    // Two seconds of ticks for a sequence that lasts 1.5.
    tick(0.5f, 4);
    EXPECT_POINT(140, 150, node->getPosition());
    EXPECT_POINT(140, 150, other->getPosition());

    struct Made { CCCardinalSplineTo* action; const std::type_info& type; };
    const Made made[] = {
        {CCCardinalSplineTo::create(1, offsets, 0.3f), typeid(CCCardinalSplineTo)},
        {CCCardinalSplineBy::create(1, offsets, 0.3f), typeid(CCCardinalSplineBy)},
        {CCCatmullRomTo::create(1, offsets), typeid(CCCatmullRomTo)},
    };
    for (const Made& m : made)
    {
        CCObject* c = m.action->copy();
        EXPECT_EQ(m.type, typeid(*c));
        EXPECT_FLOAT_EQ(m.action->getTension(), static_cast<CCCardinalSplineTo*>(c)->getTension());
        // This copy was not put into the autorelease pool, so the loop gives up its reference
        // itself.
        c->release();
    }
}

TEST_F(SplineActionTest, OnePointHoldsTheNodeAndNoPointFailsTheInit)
{
    node->setPosition(CCPoint(3, 4));
    // With a single point there is no segment to move along: the node stands at (3, 4) + (20, 10)
    // at each of the times.
    CCCatmullRomBy* by = CCCatmullRomBy::create(1, points({{20, 10}}));
    by->startWithTarget(node);
    for (float t : {0.0f, 0.3f, 0.99f, 1.0f})
    {
        by->update(t);
        EXPECT_POINT(23, 14, node->getPosition());
    }
    CCCardinalSplineTo* to = CCCardinalSplineTo::create(1, points({{7, 8}}), 0);
    to->startWithTarget(node);
    to->update(0.5f);
    EXPECT_POINT(7, 8, node->getPosition());

    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    // Lets both failed creates below record their message and return null, the first for an empty
    // list and the second for a null one.
    engine->acceptAsserts = true;
    EXPECT_EQ(nullptr, CCCatmullRomTo::create(1, points({})));
    EXPECT_EQ(nullptr, CCCardinalSplineBy::create(1, nullptr, 0));
    ASSERT_EQ(2u, engine->asserts.size());
    EXPECT_EQ("Invalid configuration. It must at least have one control point", engine->asserts[0]);

    // Eased times outside 0..1 extrapolate the end segments instead of reading past the points.
    CCCatmullRomTo* wide = CCCatmullRomTo::create(1, points({{0, 0}, {10, 0}, {20, 0}}));
    node->setPosition(CCPointZero);
    wide->startWithTarget(node);
    // -0.2 is local time -0.4 in the first segment. The points 10 and 20 get the weights 0.412 and
    // -0.056, so x = 4.12 - 1.12 = 3.
    wide->update(-0.2f);
    EXPECT_NEAR(3.0f, node->getPositionX(), 1e-4f);
    node->setPosition(CCPointZero);
    wide->startWithTarget(node);
    wide->update(1.3f);
    // The value fits local time 0.6 past the end, over the points 10, 20, 20 and 20. The first
    // weighs -0.024 and the rest 1.024 together: -0.24 + 20.48 = 20.24.
    EXPECT_NEAR(20.24f, node->getPositionX(), 1e-4f);
}

}  // namespace
