#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCWeakRef.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPivotJoint.h"
#include "support/TestHelpers.h"
#include "tests/external/chipmunk/lantern_support/PhysicsFixture.h"

namespace lantern {
namespace test {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

using PhysicsWorldTest = PhysicsFixture;

float velocityY(CCPhysicsBody* body)
{
    float x = 0, y = 0;
    body->getVelocity(&x, &y);
    return y;
}

TEST_F(PhysicsWorldTest, UpdateStepsByTheIntervalAndStepByItsArgument)
{
    const float interval = static_cast<float>(CCDirector::sharedDirector()->getAnimationInterval());
    float gx = 1, gy = 1;
    CCPhysicsWorld* plain = CCPhysicsWorld::create();
    plain->getGravity(&gx, &gy);
    EXPECT_EQ(0.0f, gx);
    EXPECT_EQ(0.0f, gy);

    CCPhysicsBody* body = box(0, 100);
    world->update(0.5f);
    EXPECT_NEAR(-100 * interval, velocityY(body), 1e-4);
    world->step(0.5f);
    EXPECT_NEAR(-100 * interval - 50, velocityY(body), 1e-3);
}

TEST_F(PhysicsWorldTest, StartedWorldStepsWithTheSchedulerUntilItExits)
{
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    CCPhysicsBody* body = box(0, 100);
    world->onEnter();
    world->start();
    scheduler->update(0.5f);
    const float afterOne = velocityY(body);
    EXPECT_LT(afterOne, 0.0f);
    world->onExit();
    world->onEnter();
    scheduler->update(0.5f);
    EXPECT_EQ(afterOne, velocityY(body));
    world->start();
    scheduler->update(0.5f);
    EXPECT_LT(velocityY(body), afterOne);
    world->onExit();
}

TEST_F(PhysicsWorldTest, StaticCircleBodyIsRegisteredWhileOnlyItsShapeIsInTheSpace)
{
    CCPhysicsBody* circle = world->createCircleBody(0, 10, 0, 0);
    ASSERT_NE(nullptr, circle);
    circle->setTag(7);
    EXPECT_EQ(1u, world->getAllBodies()->count());
    EXPECT_EQ(circle, world->getBodyByTag(7));
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), circle->getBody()));
    CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(circle->getShapes()->objectAtIndex(0));
    EXPECT_TRUE(cpSpaceContainsShape(world->getSpace(), shape->getShape()));
    EXPECT_EQ(nullptr, world->getBodyByTag(8));
    world->removeBodyByTag(8, true);
    EXPECT_EQ(1u, world->getAllBodies()->count());
}

TEST_F(PhysicsWorldTest, PolygonBodiesNeedConvexClockwiseVertices)
{
    const std::string invalid =
        "CCPhysicsWorld::createPolygonBody() - Invalid vertexes, Polygon is concave or has a reversed winding.";
    cpVect ccw[] = {cpv(0, 0), cpv(10, 0), cpv(10, 10), cpv(0, 10)};
    cpVect cw[] = {cpv(0, 0), cpv(0, 10), cpv(10, 10), cpv(10, 0)};
    cpVect concave[] = {cpv(0, 0), cpv(0, 10), cpv(5, 5), cpv(10, 10), cpv(10, 0)};
    cpVect line[] = {cpv(0, 0), cpv(10, 10)};
    cpVect flat[] = {cpv(0, 0), cpv(5, 0), cpv(10, 0)};
    struct Case
    {
        const char* name;
        float mass;
        int count;
        cpVect* verts;
        bool made;
        bool assertion;
    } cases[] = {
        {"clockwise dynamic", 1, 4, cw, true, false},
        {"clockwise static", 0, 4, cw, true, false},
        {"counter-clockwise dynamic", 1, 4, ccw, false, true},
        {"counter-clockwise static", 0, 4, ccw, false, false},
        {"concave dynamic", 1, 5, concave, false, true},
        {"two vertices dynamic", 1, 2, line, false, true},
        {"two vertices static", 0, 2, line, false, false},
        {"collinear dynamic", 1, 3, flat, false, true},
        {"no vertices dynamic", 1, 0, nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        engine->asserts.clear();
        CCPhysicsBody* body = world->createPolygonBody(c.mass, c.count, c.verts, 0, 0);
        EXPECT_EQ(c.made, body != nullptr) << c.name;
        EXPECT_EQ(c.assertion, asserted(invalid)) << c.name;
    }
    EXPECT_EQ(2u, world->getAllBodies()->count());
    steps(3);
}

TEST_F(PhysicsWorldTest, BeginListenerResultDecidesWhetherTheBoxRests)
{
    for (int result : {0, 1})
    {
        SCOPED_TRACE(result);
        clearBodies();
        engine->clear();
        engine->results["executeEvent"] = result;
        ground();
        CCPhysicsBody* falling = box(0, 20);
        world->addCollisionScriptListener(5, 1, 2);
        steps(120);
        if (result)
            EXPECT_NEAR(5.0f, falling->getPositionY(), 0.5f);
        else
            EXPECT_LT(falling->getPositionY(), -100.0f);
        ASSERT_GE(events("begin"), 1);
        const auto calls = engine->callsNamed("executeEvent");
        EXPECT_EQ("executeEvent(5,begin,CCPhysicsCollisionEvent)", calls.front().text);
        EXPECT_EQ(5, calls.front().handler);
    }
}

TEST_F(PhysicsWorldTest, ListenersShareOneSlotPerUnorderedPair)
{
    ground();
    CCPhysicsBody* falling = box(0, 20);
    world->addCollisionScriptListener(11, 1, 2);
    world->addCollisionScriptListener(12, 2, 1);
    ASSERT_EQ(1, engine->count("removeScriptHandler"));
    EXPECT_EQ(11, engine->callsNamed("removeScriptHandler")[0].handler);

    std::vector<CCPhysicsBody*> firstBodies;
    engine->results["executeEvent"] = 1;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent" && c.str == "begin")
        {
            CCPhysicsCollisionEvent* event = static_cast<CCPhysicsCollisionEvent*>(c.object);
            firstBodies.push_back(event->getBody1());
            EXPECT_EQ(12, c.handler);
        }
    };
    steps(60);
    ASSERT_FALSE(firstBodies.empty());
    // Body 1 carries the live listener's first type: the box (2), not the ground (1).
    EXPECT_EQ(falling, firstBodies.front());

    world->removeCollisionScriptListener(1, 2);
    ASSERT_EQ(2, engine->count("removeScriptHandler"));
    EXPECT_EQ(12, engine->callsNamed("removeScriptHandler")[1].handler);
    EXPECT_EQ(nullptr, world->getCollisionListener(2, 1));
}

TEST_F(PhysicsWorldTest, BodyAddedFromAListenerIsAbsentUntilTheStepEnds)
{
    ground();
    box(0, 4.9f);
    world->addCollisionScriptListener(3, 1, 2);
    engine->results["executeEvent"] = 1;
    CCPhysicsBody* added = nullptr;
    bool checked = false;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name != "executeEvent" || c.str != "begin" || added)
            return;
        EXPECT_TRUE(world->isLocked());
        added = world->createCircleBody(1, 2, 0, 0);
        ASSERT_NE(nullptr, added);
        added->setTag(42);
        added->setPosition(50, 50);
        EXPECT_EQ(nullptr, world->getBodyByTag(42));
        EXPECT_EQ(2u, world->getAllBodies()->count());
        // Still only queued: taking it out does nothing.
        world->removeBody(added, true);
        checked = true;
    };
    world->step(1.0f / 60);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(world->isLocked());
    EXPECT_EQ(added, world->getBodyByTag(42));
    EXPECT_EQ(3u, world->getAllBodies()->count());
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), added->getBody()));
    steps(2);

    // Two bodies over the space's own static body added in one step: the first is listed, the
    // second refused as addBody refuses it outside a step, and removing either leaves the other.
    CCPhysicsBody* first = CCPhysicsBody::defaultStaticBody(world);
    CCPhysicsBody* second = CCPhysicsBody::defaultStaticBody(world);
    bool both = false;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent" && c.str == "begin" && !both)
        {
            world->addBody(first);
            world->addBody(second);
            both = true;
        }
    };
    box(100, 4.9f);
    {
        StdoutCapture out;
        steps(2);
        EXPECT_NE(std::string::npos, out.finish().find("CCPhysicsWorld::addBody() - the body is already in the world"));
    }
    ASSERT_TRUE(both);
    EXPECT_TRUE(world->getAllBodies()->containsObject(first));
    EXPECT_FALSE(world->getAllBodies()->containsObject(second));
    EXPECT_EQ(first, world->findBody(first->getBody()));
    world->removeBody(second, true);
    EXPECT_TRUE(world->getAllBodies()->containsObject(first));
    world->removeBody(first, true);
    EXPECT_FALSE(world->getAllBodies()->containsObject(first));
    steps(1);
}

TEST_F(PhysicsWorldTest, ABodyMadeWhileTheSpaceIsLockedGoesWithAWorldThatNeverStepsAgain)
{
    ground();
    CCPhysicsBody* resting = box(0, 4.9f);
    world->addCollisionScriptListener(3, 1, 2);
    engine->results["executeEvent"] = 1;
    steps(2);
    // A shape's removal outside a step calls the separate listeners with the space locked.
    CCWeakRef<CCPhysicsBody> added;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent" && c.str == "separate" && !added.get())
            added = world->createCircleBody(1, 2, 0, 0);
    };
    resting->removeAllShape();
    engine->onCall = nullptr;
    ASSERT_NE(nullptr, added.get());
    EXPECT_FALSE(world->getAllBodies()->containsObject(added.get()));
    CC_SAFE_RELEASE_NULL(world);
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ(nullptr, added.get());
}

TEST_F(PhysicsWorldTest, RemovedBodyKeepsBeingSimulatedAndFoundUntilTheNextStepEnds)
{
    ground();
    CCPhysicsBody* falling = box(0, 4.9f);
    falling->retain();
    world->addCollisionScriptListener(3, 2, 1);
    engine->results["executeEvent"] = 1;
    world->removeBody(falling, true);
    EXPECT_EQ(1u, world->getAllBodies()->count());
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), falling->getBody()));
    std::vector<CCPhysicsBody*> found;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent")
            found.push_back(static_cast<CCPhysicsCollisionEvent*>(c.object)->getBody1());
    };
    world->step(1.0f / 60);
    EXPECT_LT(velocityY(falling), 0.0f);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(falling, found.front());
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), falling->getBody()));
    EXPECT_EQ(nullptr, world->findBody(falling->getBody()));

    // A body taken out and added back before the step ends stays in the space.
    world->addBody(falling);
    world->removeBody(falling, true);
    world->addBody(falling);
    steps(1);
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), falling->getBody()));
    EXPECT_EQ(falling, world->findBody(falling->getBody()));
    falling->release();
}

// Bodies removed in a scattered order (the list closing its holes on the way), some added back
// before the step: the list keeps the order they were added in, each body is found where it is,
// and the step takes out of the space only those still removed.
TEST_F(PhysicsWorldTest, ScatteredRemovalsAndReturnsKeepTheListInOrder)
{
    std::vector<CCPhysicsBody*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(box(20.0f * i, 0));
    for (int i : {7, 3, 30, 12, 0, 25, 39, 18, 5, 21, 9, 33, 14, 27, 1, 36, 10, 23, 16, 38, 2, 29, 11})
        world->removeBody(made[i], true);
    for (int i : {30, 0, 39})
        world->addBody(made[i]);
    std::vector<CCPhysicsBody*> expected;
    for (int i : {4, 6, 8, 13, 15, 17, 19, 20, 22, 24, 26, 28, 31, 32, 34, 35, 37, 30, 0, 39})
        expected.push_back(made[i]);
    CCArray* listed = world->getAllBodies();
    ASSERT_EQ(expected.size(), listed->count());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], listed->objectAtIndex(static_cast<unsigned int>(i))) << i;
    for (CCPhysicsBody* body : made)
        EXPECT_EQ(body, world->findBody(body->getBody()));
    // Removed twice, once while listed again: one removal.
    world->removeBody(made[30], true);
    world->removeBody(made[30], true);
    for (CCPhysicsBody* body : made)
        body->retain();
    steps(1);
    for (size_t i = 0; i < made.size(); ++i)
    {
        const bool listed = std::find(expected.begin(), expected.end(), made[i]) != expected.end() && i != 30;
        EXPECT_EQ(listed, cpSpaceContainsBody(world->getSpace(), made[i]->getBody())) << i;
        EXPECT_EQ(listed ? made[i] : nullptr, world->findBody(made[i]->getBody())) << i;
        made[i]->release();
    }
    EXPECT_EQ(expected.size() - 1, world->getAllBodies()->count());
}

TEST_F(PhysicsWorldTest, RemovedBodyReportsItsSeparationAtTheStepThatDropsIt)
{
    CCPhysicsBody* floor = ground();
    CCPhysicsBody* resting = box(0, 4.9f);
    world->addCollisionScriptListener(3, 1, 2);
    engine->results["executeEvent"] = 1;
    steps(5);
    std::vector<std::pair<CCPhysicsBody*, CCPhysicsBody*>> separated;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent" && c.str == "separate")
        {
            CCPhysicsCollisionEvent* event = static_cast<CCPhysicsCollisionEvent*>(c.object);
            separated.emplace_back(event->getBody1(), event->getBody2());
        }
    };
    // Only the world and the step's events hold the box: its shapes leave the space at the step
    // that drops it, which reports the separation with the body still found; its end, when the
    // events let go, reports nothing more.
    drain();
    world->removeBody(resting, true);
    steps(1);
    ASSERT_EQ(1u, separated.size());
    EXPECT_EQ(floor, separated[0].first);
    EXPECT_EQ(resting, separated[0].second);
    drain();
    EXPECT_EQ(1u, separated.size());
    EXPECT_EQ(1u, world->getAllBodies()->count());
    steps(2);
}

TEST_F(PhysicsWorldTest, ListenerMayRemoveItselfAndEveryListener)
{
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all);
        clearBodies();
        engine->clear();
        ground();
        CCPhysicsBody* falling = box(0, 20);
        world->addCollisionScriptListener(9, 1, 2);
        engine->results["executeEvent"] = 1;
        engine->onCall = [&](const RecordingScriptEngine::Call& c) {
            if (c.name != "executeEvent")
                return;
            if (all)
                world->removeAllCollisionListeners();
            else
                world->removeCollisionScriptListener(2, 1);
        };
        steps(120);
        // The first begin removed the listener: the pair has no listener from then on, and its
        // collisions are processed.
        EXPECT_EQ(1, events("begin"));
        EXPECT_EQ(1, engine->count("removeScriptHandler"));
        EXPECT_NEAR(5.0f, falling->getPositionY(), 0.5f);
        engine->onCall = nullptr;
    }
}

TEST_F(PhysicsWorldTest, ChangesFromInsideAListenerWaitForTheStepsEnd)
{
    ground();
    CCPhysicsBody* a = box(0, 4.9f);
    CCPhysicsBody* b = box(30, 40);
    CCPhysicsBody* c = box(-30, 40);
    ASSERT_NE(nullptr, a->pinJoint(b));
    ASSERT_NE(nullptr, a->slideJoint(c, 0, 100));
    CCNode* node = CCNode::create();
    a->bind(node);
    world->addCollisionScriptListener(3, 1, 2);
    engine->results["executeEvent"] = 1;
    bool done = false;
    engine->onCall = [&](const RecordingScriptEngine::Call& call) {
        if (call.name != "executeEvent" || done)
            return;
        done = true;
        CCPhysicsCollisionEvent* event = static_cast<CCPhysicsCollisionEvent*>(call.object);
        CCPhysicsBody* other = event->getBody1() == a ? event->getBody2() : event->getBody1();
        // Joints cannot be made while the space is locked.
        EXPECT_EQ(nullptr, b->pinJoint(c));
        a->removeSelf(false);
        EXPECT_EQ(0u, a->getJoints()->count());
        EXPECT_EQ(0u, b->getJoints()->count());
        EXPECT_EQ(nullptr, a->getNode());
        // A shape still waiting to be added just leaves its queue.
        CCPhysicsBody* late = world->createBoxBody(1, 4, 4);
        late->removeAllShape();
        other->sleep();
        event->getBody1()->setPosition(0, 4.9f);
    };
    world->step(1.0f / 60);
    ASSERT_TRUE(done);
    int constraints = 0;
    cpSpaceEachConstraint(
        world->getSpace(), [](cpConstraint*, void* n) { ++*static_cast<int*>(n); }, &constraints);
    EXPECT_EQ(0, constraints);
    steps(30);
}

TEST_F(PhysicsWorldTest, ScriptInputNeverAbortsTheProcess)
{
    CCPhysicsBody* dynamic = box(0, 50);
    CCPhysicsBody* fixed = ground();
    CCPhysicsBody* spaceStatic = CCPhysicsBody::defaultStaticBody(world);
    world->addBody(spaceStatic);
    spaceStatic->addSegmentShape(CCPoint(-100, -40), CCPoint(100, -40), 0);
    const std::vector<std::pair<std::string, std::function<void()>>> inputs = {
        {"setMass(-1)", [&] { dynamic->setMass(-1); }},
        {"setMass(0)", [&] { dynamic->setMass(0); }},
        {"setMass(NaN)", [&] { dynamic->setMass(kNaN); }},
        {"static setMass(1)", [&] { fixed->setMass(1); }},
        {"setInertia(-1)", [&] { dynamic->setInertia(-1); }},
        {"setFriction(-1)", [&] { dynamic->setFriction(-1); }},
        {"setElasticity(-1)", [&] { dynamic->setElasticity(-1); }},
        {"setElasticity(NaN)", [&] { dynamic->setElasticity(kNaN); }},
        {"sleep() without threshold", [&] { dynamic->sleep(); }},
        {"static sleep()", [&] { fixed->sleep(); }},
        {"setPosition(NaN)", [&] { dynamic->setPosition(kNaN, 0); }},
        {"setVelocity(inf)", [&] { dynamic->setVelocity(kInf, 0); }},
        {"setAngle(inf)", [&] { dynamic->setAngle(kInf); }},
        {"setForce(NaN)", [&] { dynamic->setForce(0, kNaN); }},
        {"applyImpulse(inf)", [&] { dynamic->applyImpulse(kInf, 0, 0, 0); }},
        {"setDamping(-1)", [&] { world->setDamping(-1); }},
        {"setGravity(NaN)", [&] { world->setGravity(kNaN, 0); }},
        {"step(NaN)", [&] { world->step(kNaN); }},
        {"step(-1)", [&] { world->step(-1); }},
        {"a damping whose power overflows", [&] {
             world->setDamping(1e30f);
             world->step(100);
             world->setDamping(1);
             dynamic->setPosition(0, 50);
         }},
        {"create mass 0", [&] { EXPECT_EQ(nullptr, CCPhysicsBody::create(world, 0, 1)); }},
        {"create moment -1", [&] { EXPECT_EQ(nullptr, CCPhysicsBody::create(world, 1, -1)); }},
        {"circle radius 0", [&] { EXPECT_EQ(nullptr, world->createCircleBody(1, 0, 0, 0)); }},
        {"box 0 x 0", [&] { EXPECT_EQ(nullptr, world->createBoxBody(1, 0, 0)); }},
        {"circle radius NaN", [&] { EXPECT_EQ(nullptr, world->createCircleBody(0, kNaN, 0, 0)); }},
        {"two-vertex shape", [&] {
             cpVect line[] = {cpv(0, 0), cpv(10, 10)};
             EXPECT_EQ(nullptr, dynamic->addPolygonShape(2, line, 0, 0));
         }},
        {"removeShapeAtIndex(5)", [&] { dynamic->removeShapeAtIndex(5); }},
        {"joint with itself", [&] { EXPECT_EQ(nullptr, dynamic->pinJoint(dynamic)); }},
        {"joint with null", [&] { EXPECT_EQ(nullptr, dynamic->pivotJoint(nullptr)); }},
        {"body added twice", [&] { world->addBody(dynamic); }},
        {"space's static body removed", [&] { spaceStatic->removeSelf(true); }},
    };
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.first);
        input.second();
        steps(2);
    }
    EXPECT_EQ(1.0f, dynamic->getMass());
    EXPECT_TRUE(ChipmunkAdapter::isFinite(cpBodyGetPosition(dynamic->getBody())));
    EXPECT_FALSE(dynamic->isSleeping());
    EXPECT_TRUE(asserted("CCPhysicsBody::removeShapeAtIndex() - Invalid index"));
    EXPECT_TRUE(asserted("body can not joint with itself"));
    EXPECT_TRUE(asserted("body can not joint with NULL"));
    steps(60);
}

TEST_F(PhysicsWorldTest, WorldDestroyedBeforeTheBodiesItMade)
{
    CCPhysicsBody* a = box(0, 50);
    CCPhysicsBody* b = box(30, 50);
    CCPhysicsBody* spaceStatic = CCPhysicsBody::defaultStaticBody(world);
    spaceStatic->addCircleShape(5, 0, 0);
    CCPhysicsBody* loose = CCPhysicsBody::createStaticBody(world);
    a->retain();
    spaceStatic->retain();
    loose->retain();
    CCJoint* joint = a->pinJoint(b);
    ASSERT_NE(nullptr, joint);
    world->addCollisionScriptListener(4, 2, 2);
    steps(5);
    drain();
    world->release();
    world = nullptr;
    EXPECT_EQ(1, engine->count("removeScriptHandler"));

    EXPECT_EQ(nullptr, a->getWorld());
    a->setPosition(1, 2);
    a->sleep();
    a->addCircleShape(3, 0, 0);
    a->setFriction(0.5f);
    EXPECT_EQ(nullptr, a->pinJoint(loose));
    spaceStatic->setFriction(0.3f);
    a->removeSelf(true);
    a->release();
    spaceStatic->release();
    loose->release();
}

// A pile whose every pair of shapes touches takes memory for each pair, in the library's index
// from a shape's insertion on and for the pair's contacts in a step: a shape that would pass
// MAX_CONTACT_PAIRS is refused, and so is a step (bodies moved into a pile), with its line and
// without a change (no body moves, no listener runs); once bodies are removed the world steps
// again, the removed ones going first.
TEST_F(PhysicsWorldTest, PairsOfTouchingShapesStopAtTheWorldsLimit)
{
    const auto logs = [](const std::string& log, const char* line) { return log.find(line) != std::string::npos; };
    {
        StdoutCapture out;
        unsigned int made = 0;
        for (unsigned int i = 0; i < 400; ++i)
            made += world->createCircleBody(1, 5, 0, 0) ? 1 : 0;
        EXPECT_EQ(362u, made);  // 362 * 361 / 2 pairs fit, one more shape does not
        EXPECT_TRUE(logs(out.finish(), "a world makes room for at most 65536 pairs of touching shapes "
                                       "(MAX_CONTACT_PAIRS); this shape is refused"));
    }
    EXPECT_EQ(362u, world->getAllBodies()->count());
    clearBodies();

    // Made where shapes are and moved away at once, without a step: the pairs met pass the
    // bound in sum, never at one time, and every body is made.
    CCPhysicsBody* anchor = CCPhysicsBody::createStaticBody(world);
    for (int i = 0; i < 16; ++i)
        anchor->addCircleShape(5, 0, 0);
    world->addBody(anchor);
    unsigned int apart = 0;
    for (unsigned int i = 0; i < 5000; ++i)
    {
        if (CCPhysicsBody* body = world->createCircleBody(1, 1, 0, 0))
        {
            body->setPosition(100.0f + 4.0f * (i % 100), 100.0f + 4.0f * (i / 100));
            ++apart;
        }
    }
    EXPECT_EQ(5000u, apart);
    clearBodies();

    for (unsigned int i = 0; i < 400; ++i)
    {
        CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
        body->setPosition(20.0f * (i % 40), 20.0f * (i / 40));
        body->addCircleShape(5, 0, 0)->setCollisionType(2);
        world->addBody(body);
    }
    for (unsigned int i = 0; i < 400; ++i)
        static_cast<CCPhysicsBody*>(world->getAllBodies()->objectAtIndex(i))->setPosition(0, 0);
    CCPhysicsBody* moving = static_cast<CCPhysicsBody*>(world->getAllBodies()->objectAtIndex(0));
    moving->setPosition(1, 1);
    moving->setVelocity(100, 0);
    world->addCollisionScriptListener(5, 2, 2);
    {
        StdoutCapture out;
        steps(2);
        EXPECT_TRUE(logs(out.finish(), "CCPhysicsWorld::step() - more than 65536 pairs of shapes touch "
                                       "(MAX_CONTACT_PAIRS); the step is refused"));
    }
    EXPECT_EQ(0, events("begin"));
    EXPECT_EQ(1, moving->getPositionX());
    // 100 bodies left: 4,950 pairs, the removed bodies' shapes gone before the count.
    while (world->getAllBodies()->count() > 100)
        world->removeBody(static_cast<CCPhysicsBody*>(world->getAllBodies()->lastObject()), true);
    drain();
    steps(1);
    EXPECT_GT(events("begin"), 0);
    EXPECT_LT(1, moving->getPositionX());
}

// Shapes apart on a grid touch nowhere, however many rows and columns of them line up: the
// world steps them.
TEST_F(PhysicsWorldTest, GridOfShapesApartSteps)
{
    CCPhysicsBody* holder = CCPhysicsBody::createStaticBody(world);
    world->addBody(holder);
    for (unsigned int i = 0; i < 60000; ++i)
    {
        const CCPoint at(static_cast<float>(i % 300 * 4), static_cast<float>(i / 300 * 4));
        ASSERT_NE(nullptr, holder->addSegmentShape(at, at + CCPoint(1, 0), 0)) << i;
    }
    world->setGravity(0, -100);
    CCPhysicsBody* falling = world->createCircleBody(1, 1, 2000, 2000);
    {
        StdoutCapture out;
        steps(2);
        EXPECT_EQ(std::string::npos, out.finish().find("the step is refused"));
    }
    EXPECT_GT(0, falling->getPositionY());
}

// The library does not check its allocations: a world holds a fixed number of live bodies,
// shapes and joints, and refuses one more with a log line naming the limit, until one ends.
TEST_F(PhysicsWorldTest, BodiesShapesAndJointsStopAtTheWorldsLimits)
{
    const auto refused = [](const std::string& log, const char* what) {
        return log.find(std::string("CCPhysicsWorld: a world holds at most ") + what) != std::string::npos;
    };
    // Bodies: the ones the world holds, listed or removed and waiting for a step. A body made
    // while there was room is refused by addBody once there is none.
    CCPhysicsBody* loose = CCPhysicsBody::create(world, 1, 1);
    for (unsigned int i = 0; i < CCPhysicsWorld::MAX_BODIES; ++i)
    {
        CCPhysicsBody* body = CCPhysicsBody::createStaticBody(world);
        ASSERT_NE(nullptr, body) << i;
        world->addBody(body);
    }
    {
        StdoutCapture out;
        EXPECT_EQ(nullptr, world->createCircleBody(1, 2, 0, 0));
        EXPECT_EQ(nullptr, world->createBoxBody(0, 2, 2));
        EXPECT_EQ(nullptr, CCPhysicsBody::create(world, 1, 1));
        EXPECT_EQ(nullptr, CCPhysicsBody::defaultStaticBody(world));
        world->addBody(loose);
        EXPECT_TRUE(refused(out.finish(), "65536 bodies (MAX_BODIES); this one is refused"));
    }
    EXPECT_EQ(+CCPhysicsWorld::MAX_BODIES, world->getAllBodies()->count());
    // Removed and never stepped: the removed bodies wait, and give their room to the next one.
    world->removeAllBodies();
    EXPECT_EQ(0u, world->getAllBodies()->count());
    world->addBody(loose);
    EXPECT_EQ(1u, world->getAllBodies()->count());
    world->removeBody(loose);
    drain();
    EXPECT_EQ(1u, world->liveCount(CCPhysicsWorld::kBody));  // waiting for the step
    steps(1);
    EXPECT_EQ(0u, world->liveCount(CCPhysicsWorld::kBody));

    // Shapes: a shape kept after its removal counts until it ends.
    CCPhysicsBody* holder = CCPhysicsBody::createStaticBody(world);
    world->addBody(holder);
    CCPhysicsShape* kept = holder->addCircleShape(1, 0, 0);
    kept->retain();
    holder->removeShape(kept);
    // Apart from each other: the library's index of shapes grows deep and slow with equal boxes.
    for (unsigned int i = 1; i < CCPhysicsWorld::MAX_SHAPES; ++i)
    {
        const CCPoint at(static_cast<float>(i % 512 * 4), static_cast<float>(i / 512 * 4));
        ASSERT_NE(nullptr, holder->addSegmentShape(at, at + CCPoint(1, 0), 0)) << i;
    }
    {
        StdoutCapture out;
        EXPECT_EQ(nullptr, holder->addCircleShape(1, 0, 0));
        EXPECT_EQ(nullptr, world->createCircleBody(1, 2, 0, 0));
        EXPECT_TRUE(refused(out.finish(), "262144 shapes (MAX_SHAPES); this one is refused"));
    }
    kept->release();
    drain();
    EXPECT_NE(nullptr, holder->addCircleShape(1, 0, 0));
    holder->removeAllShape();
    drain();
    EXPECT_EQ(0u, world->liveCount(CCPhysicsWorld::kShape));

    // Joints: each body holds MAX_JOINT of them, so the world's limit takes many pairs.
    std::vector<CCPhysicsBody*> bodies;
    for (unsigned int i = 0; i <= 2 * CCPhysicsWorld::MAX_JOINTS / CCPhysicsBody::MAX_JOINT; ++i)
        bodies.push_back(CCPhysicsBody::create(world, 1, 1));
    for (unsigned int i = 0; i < CCPhysicsWorld::MAX_JOINTS; ++i)
    {
        const size_t pair = 2 * (i / CCPhysicsBody::MAX_JOINT);
        ASSERT_NE(nullptr, bodies[pair]->pivotJoint(bodies[pair + 1])) << i;
    }
    StdoutCapture out;
    EXPECT_EQ(nullptr, bodies.back()->pivotJoint(holder));
    EXPECT_TRUE(refused(out.finish(), "65536 joints (MAX_JOINTS); this one is refused"));
    EXPECT_TRUE(engine->asserts.empty());
    bodies[0]->breakAllJoints();
    EXPECT_NE(nullptr, bodies.back()->pivotJoint(holder));
}


size_t shapesInSpace(CCPhysicsWorld* world)
{
    size_t n = 0;
    cpSpaceEachShape(world->getSpace(), [](cpShape*, void* data) { ++*static_cast<size_t*>(data); }, &n);
    return n;
}

/** The distance from the ground's centre, where the pins of the test below are anchored. */
float distanceFromAnchor(CCPhysicsBody* body)
{
    return std::hypot(body->getPositionX(), body->getPositionY() + 10);
}

bool inSpace(CCPhysicsWorld* world, CCPhysicsBody* body)
{
    CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(body->getShapes()->objectAtIndex(0));
    return cpSpaceContainsShape(world->getSpace(), shape->getShape());
}

// A ground taken out (by removeBody or by its tag, before the ball lands on it or while the ball
// rests on it), kept by the script or not: at the step that drops it, it leaves the space with
// its shape and its joint, the ball falls through, and no event ever carries a body the world
// does not know. A kept ground added again comes back whole.
TEST_F(PhysicsWorldTest, RemovedBodyLeavesTheSpaceWithItsShapesAndJointsWhoeverKeepsIt)
{
    struct Case
    {
        bool kept, resting, byTag;
    } cases[] = {{true, false, false}, {true, true, false}, {true, true, true},
                 {false, false, false}, {false, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kept " << c.kept << " resting " << c.resting << " by tag " << c.byTag);
        clearBodies();
        engine->clear();
        engine->results["executeEvent"] = 1;
        world->addCollisionScriptListener(3, 1, 2);
        CCPhysicsBody* floor = ground();
        floor->setTag(5);
        CCPhysicsBody* ball = box(0, c.resting ? 4.9f : 40);
        // A bob hanging from the ground by a pin.
        CCPhysicsBody* bob = box(80, -40);
        bob->setCollisionType(3);
        CCJoint* pin = bob->pinJoint(floor);
        ASSERT_NE(nullptr, pin);
        pin->retain();
        CCWeakRef<CCPhysicsBody> weakFloor(floor);
        if (c.kept)
            floor->retain();
        int events = 0;
        engine->onCall = [&](const RecordingScriptEngine::Call& call) {
            if (call.name != "executeEvent")
                return;
            ++events;
            CCPhysicsCollisionEvent* event = static_cast<CCPhysicsCollisionEvent*>(call.object);
            EXPECT_NE(nullptr, event->getBody1()) << call.str;
            EXPECT_NE(nullptr, event->getBody2()) << call.str;
        };
        if (c.resting)
        {
            steps(10);
            EXPECT_GT(events, 0);
        }
        StdoutCapture out;
        if (c.byTag)
            world->removeBodyByTag(5, true);
        else
            world->removeBody(floor, true);
        EXPECT_TRUE(cpSpaceContainsConstraint(world->getSpace(), pin->getConstraint()));
        steps(1);
        drain();
        EXPECT_EQ(c.kept, weakFloor.get() != nullptr);
        EXPECT_EQ(2u, shapesInSpace(world));
        EXPECT_TRUE(pin->getConstraint() == nullptr || !cpSpaceContainsConstraint(world->getSpace(), pin->getConstraint()));
        const int eventsAtDrop = events;
        steps(60);
        EXPECT_EQ(eventsAtDrop, events);
        EXPECT_LT(ball->getPositionY(), -5.0f);
        // Falling free: farther from the pin's anchor than its length (85).
        EXPECT_GT(distanceFromAnchor(bob), 95.0f);
        EXPECT_EQ(std::string::npos, out.finish().find("NOT FOUND BODY"));
        if (c.kept)
        {
            // Back whole: the ball lands on it again, and the bob hangs from it again.
            ball->setPosition(0, 20);
            ball->setVelocity(0, 0);
            bob->setPosition(80, -40);
            bob->setVelocity(0, 0);
            world->addBody(floor);
            EXPECT_TRUE(inSpace(world, floor));
            EXPECT_TRUE(cpSpaceContainsConstraint(world->getSpace(), pin->getConstraint()));
            steps(120);
            EXPECT_NEAR(5.0f, ball->getPositionY(), 0.5f);
            EXPECT_LT(distanceFromAnchor(bob), 90.0f);
            EXPECT_GT(events, eventsAtDrop);
            floor->release();
        }
        engine->onCall = nullptr;
        pin->release();
    }
}

// A body made and not yet added collides with nothing; its shapes join the space with it.
TEST_F(PhysicsWorldTest, ABodyNotAddedCollidesWithNothing)
{
    ground();
    CCPhysicsBody* loose = CCPhysicsBody::create(world, 1, 1);
    ASSERT_NE(nullptr, loose->addBoxShape(10, 10, 0, 0));
    loose->setPosition(0, 4.9f);
    EXPECT_FALSE(inSpace(world, loose));
    CCPhysicsBody* ball = box(0, 20);
    steps(60);
    // On the ground, not on the body in its way.
    EXPECT_NEAR(5.0f, ball->getPositionY(), 0.5f);
    world->addBody(loose);
    EXPECT_TRUE(inSpace(world, loose));
    ASSERT_NE(nullptr, loose->addCircleShape(2, 0, 0));
    EXPECT_EQ(4u, shapesInSpace(world));
}

// removeAllBodies after steps of a world whose bodies touch, the ground on the space's own
// static body, some bodies kept: the separations are reported with their bodies, the space
// keeps its settings, its static body and its listeners, and the kept bodies come back whole.
TEST_F(PhysicsWorldTest, ClearingATouchingWorldKeepsItsSettingsListenersAndStaticBody)
{
    cpSpace* space = world->getSpace();
    world->setDamping(0.5f);
    cpSpaceSetIterations(space, 7);
    cpSpaceSetSleepTimeThreshold(space, 2);
    CCPhysicsBody* floor = CCPhysicsBody::defaultStaticBody(world);
    ASSERT_NE(nullptr, floor->addSegmentShape(CCPoint(-200, 0), CCPoint(200, 0), 0));
    floor->setCollisionType(1);
    floor->setPosition(0, 10);
    world->addBody(floor);
    std::vector<CCPhysicsBody*> boxes;
    for (int i = 0; i < 12; ++i)
        boxes.push_back(box(10.0f * i - 60, 14.9f));
    world->addCollisionScriptListener(3, 1, 2);
    engine->results["executeEvent"] = 1;
    steps(5);
    floor->retain();
    boxes[3]->retain();
    std::vector<std::pair<CCPhysicsBody*, CCPhysicsBody*>> separated;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent" && c.str == "separate")
        {
            CCPhysicsCollisionEvent* event = static_cast<CCPhysicsCollisionEvent*>(c.object);
            separated.emplace_back(event->getBody1(), event->getBody2());
        }
    };
    world->removeAllBodies();
    steps(1);
    ASSERT_EQ(12u, separated.size());
    for (const auto& pair : separated)
    {
        EXPECT_EQ(floor, pair.first);
        EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(), pair.second));
    }
    EXPECT_EQ(0u, shapesInSpace(world));
    EXPECT_EQ(space, world->getSpace());
    EXPECT_EQ(floor->getBody(), cpSpaceGetStaticBody(space));
    EXPECT_FLOAT_EQ(0.5f, world->getDamping());
    EXPECT_EQ(7, cpSpaceGetIterations(space));
    EXPECT_EQ(2, cpSpaceGetSleepTimeThreshold(space));
    EXPECT_EQ(world, cpSpaceGetUserData(space));
    EXPECT_FLOAT_EQ(10, floor->getPositionY());
    float gx = 1, gy = 0;
    world->getGravity(&gx, &gy);
    EXPECT_EQ(0, gx);
    EXPECT_EQ(-100, gy);

    engine->onCall = nullptr;
    engine->clear();
    world->addBody(floor);
    world->addBody(boxes[3]);
    boxes[3]->setPosition(0, 30);
    steps(120);
    EXPECT_NEAR(15.0f, boxes[3]->getPositionY(), 0.5f);
    EXPECT_GT(events("begin"), 0);
    floor->release();
    boxes[3]->release();
}

}  // namespace
}  // namespace test
}  // namespace lantern
