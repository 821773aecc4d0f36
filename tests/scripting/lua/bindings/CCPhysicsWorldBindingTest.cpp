// The physics module driven from Lua: worlds, bodies, shapes, joints and vectors, the variant
// each argument list reaches, and the errors of wrong arguments and refused geometry.

#include <gtest/gtest.h>

#include "LuaEngineFixture.h"

namespace lantern {
namespace test {
namespace {

// Evaluates Lua expressions against the physics bindings and compares the joined results, or the
// error raised, with expected text. Each test starts with its own world holding two circle bodies,
// plus one point list that forms a valid square and one that is too short for a polygon. These are
// Lua globals, so bodies, joints and positions left by one table row are seen by the next, and
// several expected counts depend on the row order. Engine assertions are expected through
// asserted, wrong arguments through argError.
class CCPhysicsWorldBindingTest : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        // The two circles make the world's starting count 2, on which the later counts build. The
        // square goes up, right and down from 0,0, which is clockwise with y pointing up, the
        // winding polygons need. The line has just two points, one short of the minimum.
        run("world = CCPhysicsWorld:create(0, -100); body = world:createCircleBody(1, 5); "
            "other = world:createCircleBody(1, 5); other:setPosition(20, 0); "
            "square = CCPointArray:create(4); square:add(ccp(0, 0)); square:add(ccp(0, 10)); "
            "square:add(ccp(10, 10)); square:add(ccp(10, 0)); "
            "line = CCPointArray:create(2); line:add(ccp(0, 0)); line:add(ccp(0, 10))");
    }

    // Adds the prefix with which eval reports a failed engine assertion, so the cases state the
    // bare message.
    static std::string asserted(const std::string& message) { return "error: ASSERT FAILED ON LUA EXECUTE: " + message; }
};

// The same text is raised for too few vertices and for a counter-clockwise list, so both polygon
// tests use it.
const std::string kWorldPolygon =
    "CCPhysicsWorld::createPolygonBody() - Invalid vertexes, Polygon is concave or has a reversed winding.";
const std::string kBodyPolygon =
    "CCPhysicsBody::addPolygonShape() - Invalid vertexes, Polygon is concave or has a reversed winding.";

TEST_F(CCPhysicsWorldBindingTest, WorldsAndTheirBodies)
{
    // The count can be followed down the table: 2 at the start, 3 and 4 after the polygons, 6
    // after the box and circle, 5 without body, 4 without other. Inserting or moving a row shifts
    // the later numbers. Removing a body also unbinds its node, unless false is passed.
    // getGravity(5, 5) ignores the values given and returns the stored pair.
    const Case cases[] = {
        {"luab.type(CCPhysicsWorld:create()), CCPhysicsWorld:create():getGravity()", "CCPhysicsWorld,0,0"},
        {"CCPhysicsWorld:create(0, -200):getGravity(5, 5)", "0,-200"},
        {"(function() world:setDamping(0.5); world:setIdleSpeedThreshold(2) "
         "return world:getDamping(), world:getIdleSpeedThreshold() end)()",
         "0.5,2"},
        {"luab.type(world:createPolygonBody(1, {0,0, 0,10, 10,10, 10,0})), world:getAllBodies():count()",
         "CCPhysicsBody,3"},
        {"luab.type(world:createPolygonBody(1, square, 5, 5)), world:getAllBodies():count()", "CCPhysicsBody,4"},
        {"luab.type(world:createBoxBody(0, 4, 4)), luab.type(world:createCircleBody(2, 3, 1, 1))",
         "CCPhysicsBody,CCPhysicsBody"},
        {"(function() body:setTag(7); return rawequal(world:getBodyByTag(7), body), world:getBodyByTag(99) end)()",
         "true,nil"},
        {"(function() local n = CCNode:create(); body:bind(n); world:removeBody(body) "
         "return body:getNode(), world:getAllBodies():count() end)()",
         "nil,5"},
        {"(function() local n = CCNode:create(); other:bind(n); world:removeBody(other, false) "
         "return rawequal(other:getNode(), n) end)()",
         "true"},
        // A copy of the bodies: writes to it leave the world as it is.
        {"(function() local all = world:getAllBodies(); all:removeAllObjects(); all:addObject(CCNode:create())\n"
         "  return world:getAllBodies():count() end)()",
         "4"},
        {"(function() world:removeAllBodies(); return world:getAllBodies():count() end)()", "0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCPhysicsWorldBindingTest, PolygonsOfFewerThanThreeVerticesRaise)
{
    // The check holds for tables and point arrays alike, and also for mass 0. The last row shows
    // that four proper corners are accepted in both forms.
    const Case cases[] = {
        {"world:createPolygonBody(1, {})", asserted(kWorldPolygon)},
        {"world:createPolygonBody(1, {0,0, 0,10})", asserted(kWorldPolygon)},
        {"world:createPolygonBody(0, {0,0, 0,10})", asserted(kWorldPolygon)},
        {"world:createPolygonBody(1, line)", asserted(kWorldPolygon)},
        {"body:addPolygonShape({0,0, 0,10})", asserted(kBodyPolygon)},
        {"body:addPolygonShape(line, 1, 1)", asserted(kBodyPolygon)},
        {"luab.type(body:addPolygonShape({0,0, 0,10, 10,10, 10,0})), luab.type(body:addPolygonShape(square, 1, 1))",
         "CCPhysicsShape,CCPhysicsShape"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Still the two bodies from SetUp: a refused polygon leaves nothing behind in the world, and
    // shapes added to a body do not count as bodies.
    EXPECT_EQ("2", eval("world:getAllBodies():count()"));
}

// Only a flat, clockwise list of numbers makes a polygon: the other forms a script may write
// are refused for their form, a counter-clockwise list for its winding.
TEST_F(CCPhysicsWorldBindingTest, PolygonVertexTablesAreFlatClockwiseNumbers)
{
    // Shared start of the message; each case appends the reason for its own table.
    const std::string form = "CCPhysicsVectorArray::initWithLuaTable() - Invalid vertexes, expected a flat table "
                             "of numbers {x1, y1, x2, y2, ...}: ";
    // The second row has the same corners as the first in the opposite order, so it passes the
    // form check and fails on the winding. The type of a point is asked from Lua, not written
    // down. Entries count from 1: seven numbers precede 'zero', hence entry 8. In the list of five
    // numbers the last x has no y.
    const Case cases[] = {
        {"world:createPolygonBody(1, {0,0, 0,10, 10,10, 10,0}):getMass()", "1"},
        {"world:createPolygonBody(1, {0,0, 10,0, 10,10, 0,10})", asserted(kWorldPolygon)},
        {"world:createPolygonBody(1, {ccp(0,0), ccp(0,10), ccp(10,10), ccp(10,0)})",
         asserted(form + "entry 1 is a " + eval("type(ccp(0, 0))"))},
        {"world:createPolygonBody(1, {{0,0}, {0,10}, {10,10}, {10,0}})", asserted(form + "entry 1 is a table")},
        {"world:createPolygonBody(1, {{x=0,y=0}, {x=0,y=10}, {x=10,y=10}})", asserted(form + "entry 1 is a table")},
        {"world:createPolygonBody(1, {0,0, 0,10, 10})", asserted(form + "5 numbers, an odd count")},
        {"body:addPolygonShape({0,0, 0,10, 10,10, 10,'zero'})", asserted(form + "entry 8 is a string")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Two bodies from SetUp plus the single accepted polygon; the refused tables added none.
    EXPECT_EQ("3", eval("world:getAllBodies():count()"));
}

TEST_F(CCPhysicsWorldBindingTest, WrongArgumentsRaiseTheFunctionsErrors)
{
    // Positions count the object as 1, so in createPolygonBody the mass is 2 and the vertices are
    // 3. An explicit nil differs from an omitted argument: pinJoint(other) is valid, yet
    // pinJoint(other, nil, nil) is refused at position 3. The last four rows pass the binding's
    // type checks and fail in the engine instead. The body has just its circle shape at index 0,
    // so -1 and 1 lie directly outside the range.
    const Case cases[] = {
        {"CCPhysicsWorld:create(1)", BindingScript::argError("create", 3, "[no object]", "number")},
        {"world:createPolygonBody(1, 5)", BindingScript::argError("createPolygonBody", 3, "number", "CCPointArray")},
        {"world:createPolygonBody(1, nil)", BindingScript::argError("createPolygonBody", 3, "nil", "CCPointArray")},
        {"world:addBody(nil)", BindingScript::argError("addBody", 2, "nil", "CCPhysicsBody")},
        {"world:addCollisionScriptListener(nil, 1, 2)",
         BindingScript::argError("addCollisionScriptListener", 2, "nil", "value")},
        {"world:addCollisionScriptListener(function() end, 1)",
         BindingScript::argError("addCollisionScriptListener", 4, "[no object]", "number")},
        {"CCPhysicsWorld.step(nil, 0.1)", "error: invalid 'self' in function 'step'"},
        {"CCPhysicsBody:create(nil, 1, 1)", BindingScript::argError("create", 2, "nil", "CCPhysicsWorld")},
        {"body:setVelocity(10)", BindingScript::argError("setVelocity", 3, "[no object]", "number")},
        {"body:setVelocity(nil)", BindingScript::argError("setVelocity", 2, "nil", "number")},
        {"body:applyForce(nil)", BindingScript::argError("applyForce", 2, "nil", "number")},
        {"body:bind(nil)", BindingScript::argError("bind", 2, "nil", "CCNode")},
        {"body:dist(nil)", BindingScript::argError("dist", 2, "nil", "CCPhysicsBody")},
        {"body:removeShape(nil)", BindingScript::argError("removeShape", 2, "nil", "CCPhysicsShape")},
        {"body:pinJoint(other, nil, nil)", BindingScript::argError("pinJoint", 3, "nil", "[no object]")},
        {"CCPhysicsVector:create(nil)", BindingScript::argError("create", 2, "nil", "number")},
        {"CCPhysicsVector:create(1, 1):equal(nil)", BindingScript::argError("equal", 2, "nil", "number")},
        {"body:pinJoint(body)", asserted("body can not joint with itself")},
        {"body:pinJoint(nil)", asserted("body can not joint with NULL")},
        {"body:removeShapeAtIndex(-1)", asserted("CCPhysicsBody::removeShapeAtIndex() - Invalid index")},
        {"body:removeShapeAtIndex(1)", asserted("CCPhysicsBody::removeShapeAtIndex() - Invalid index")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCPhysicsWorldBindingTest, ListenerOfANullWorldGivesItsHandlerBack)
{
    // The tests compare counts relative to this value, so handlers registered earlier do not
    // matter.
    const int before = handlerCount();
    EXPECT_EQ("error: invalid 'self' in function 'addCollisionScriptListener'",
              eval("CCPhysicsWorld.addCollisionScriptListener(nil, function() end, 1, 2)"));
    // A refused call must not keep its function registered, or each failure would leave one more
    // handler that no listener uses.
    EXPECT_EQ(before, handlerCount());
    // The counterpart on a real world: the count rises by one, which proves that it reacts to a
    // registration and that the equality above means something.
    run("world:addCollisionScriptListener(function() end, 1, 2)");
    EXPECT_EQ(before + 1, handlerCount());
}

TEST_F(CCPhysicsWorldBindingTest, JointKindsAreGlobalNumbers)
{
    // Scripts compare these globals with getJointType and pass them to breakJointByType, so the
    // numbers must agree with the engine: a pin joint reports 1, a slide joint 2 and a damped
    // spring 5.
    const Case cases[] = {
        {"UNKNOWN", "0"},       {"PIN_JOINT", "1"},     {"SLIDE_JOINT", "2"},          {"PIVOT_JOINT", "3"},
        {"GROOVE_JOINT", "4"},  {"DAMPED_SPRING", "5"}, {"DAMPED_ROTARY_SPRING", "6"}, {"ROTARY_LIMIT", "7"},
        {"RATCHET_JOINT", "8"}, {"GEAR_JOINT", "9"},    {"SIMPLE_MOTOR", "10"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCPhysicsWorldBindingTest, BodyMotionReachesTheBody)
{
    // Velocity and force accept a vector, a point or two numbers, and the getters return two plain
    // numbers. Setting a velocity replaces it, while forces add up: 10,20 and then 1,1 give 11,21.
    // A body from CCPhysicsBody:create is not entered in the world's list, so the count stays 2.
    // The last row moves the body back to 0,0 first, because earlier rows left it at 6,8 and the
    // distance of 20 is measured from the origin.
    const Case cases[] = {
        {"luab.type(CCPhysicsBody:create(world, 1, 100)), world:getAllBodies():count()", "CCPhysicsBody,2"},
        {"CCPhysicsBody:createStaticBody(world):getMass() == math.huge, "
         "luab.type(CCPhysicsBody:defaultStaticBody(world))",
         "true,CCPhysicsBody"},
        {"(function() body:setVelocity(CCPhysicsVector:create(1, 2)); return body:getVelocity() end)()", "1,2"},
        {"(function() body:setVelocity(ccp(3, 4)); return body:getVelocity() end)()", "3,4"},
        {"(function() body:setVelocity(10, 20); return body:getVelocity(7, 7) end)()", "10,20"},
        {"(function() body:applyForce(10, 20); body:applyForce(ccp(1, 1)); return body:getForce() end)()", "11,21"},
        {"(function() body:setPosition(ccp(3, 4)); return body:getPosition() end)()", "3,4"},
        {"(function() body:setPositionX(6); body:setPositionY(8); return body:getPositionX(), body:getPositionY() "
         "end)()",
         "6,8"},
        {"(function() body:setName('hero'); body:setTag(3); return body:getName(), body:getTag() end)()", "hero,3"},
        {"(function() body:setCollisionType(4); body:setIsSensor(true); return body:getCollisionType(), "
         "body:isSensor() end)()",
         "4,true"},
        {"(function() body:setRotation(90); return body:getRotation() end)()", "90"},
        {"(function() body:setPosition(0, 0); return body:getNode(), body:dist(other) end)()", "nil,20"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCPhysicsWorldBindingTest, JointsAndTheirKinds)
{
    // A limit of 0.1 is kept in single precision, so Lua prints 0.10000000149012. The anchor
    // getter returns a copy: after a:add(5, 5) a second read still gives 0, and the joint takes
    // 5,5 only through the setter. The joints made here stay in place and are counted below.
    const Case cases[] = {
        {"luab.type(body:pinJoint(other)), body:pinJoint(other):getJointType()", "CCPinJoint,1"},
        {"luab.type(body:pinJoint(other, CCPhysicsVector:create(0, 0), CCPhysicsVector:create(1, 0)))",
         "CCPinJoint"},
        {"(function() local j = body:dampedSpringJoint(other, 50); return luab.type(j), j:getJointType() end)()",
         "CCDampedSpringJoint,5"},
        {"(function() local j = body:slideJoint(other, 1, 5); j:setMin(0.1); return j:getJointType(), j:getMin(), "
         "j:getMax() end)()",
         "2,0.10000000149012,5"},
        {"luab.type(body:pivotJoint(other, CCPhysicsVector:create(10, 0))), "
         "luab.type(body:pivotJoint(other, CCPhysicsVector:create(0, 0), CCPhysicsVector:create(0, 0))), "
         "luab.type(body:pivotJoint(other))",
         "CCPivotJoint,CCPivotJoint,CCPivotJoint"},
        {"(function() local j = body:pinJoint(other); local a = j:getAnchrA(); a:add(5, 5) "
         "local x = j:getAnchrA():getValue(); j:setAnchrB(a); return x, j:getAnchrB():getValue() end)()",
         "0,5,5"},
        {"(function() local j = body:pinJoint(other); return rawequal(j:getBodyA(), body), "
         "rawequal(j:getBodyB(), other), luab.type(j:getConstraint()) end)()",
         "true,true,cpConstraint"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The rows above made ten joints: two pins, one pin, a spring, a slide, three pivots, then two
    // more pins. None joins the body with itself.
    EXPECT_EQ("10,0", eval("body:getJointsWith(other):count(), body:getJointsWith(body):count()"));
    // Five of the ten were pins (2 + 1 + 1 + 1), so breaking that kind leaves the spring, the
    // slide and the three pivots.
    EXPECT_EQ("5", eval("(function() body:breakJointByType(PIN_JOINT); return body:getJointsWith(other):count() end)()"));
    // Breaking a joint destroys it, so the variable j that still refers to it must be refused as
    // self on the next call.
    EXPECT_EQ("error: invalid 'self' in function 'getJointType'",
              eval("(function() local j = body:slideJoint(other, 0, 1); j:breakJoint(); return j:getJointType() end)()"));
    EXPECT_EQ("0", eval("(function() body:breakAllJoints(); return body:getJointsWith(other):count() end)()"));
}

TEST_F(CCPhysicsWorldBindingTest, ShapesAndVectors)
{
    // The shape settings use different values, so a getter that read the wrong number would show.
    // v:add changes the vector in place and returns nothing, hence the count 0. For the chain, 2,3
    // minus 1,1 is 1,2, times 3 is 3,6, negated -3,-6. The dot product is 1*3 + 2*4 = 11 and the
    // cross product 1*4 - 2*3 = -2. sum adds absolute values, so -1,2 gives 3. rotate multiplies
    // like complex numbers: 0,1 by 0,1 gives -1,0.
    const Case cases[] = {
        {"(function() local s = body:addBoxShape(2, 2); s:setElasticity(0.5); s:setFriction(2); "
         "s:setCollisionType(3); s:setCollisionGroup(4); s:setCollisionLayers(6); s:setIsSensor(true) "
         "return s:getElasticity(), s:getFriction(), s:getCollisionType(), s:getCollisionGroup(), "
         "s:getCollisionLayers(), s:isSensor() end)()",
         "0.5,2,3,4,6,true"},
        {"luab.type(body:addSegmentShape(ccp(0, 0), ccp(5, 0), 1)), luab.type(body:addCircleShape(2, 1, 1))",
         "CCPhysicsShape,CCPhysicsShape"},
        {"CCPhysicsVector:create(3, 4):length(), CCPhysicsVector:create(ccp(3, 4)):lengthsq()", "5,25"},
        {"(function() local v = CCPhysicsVector:create(1, 2); local n = select('#', v:add(1, 1)) "
         "return n, v:getValue() end)()",
         "0,2,3"},
        {"(function() local v = CCPhysicsVector:create(2, 3); v:sub(CCPhysicsVector:create(1, 1)); v:multi(3) "
         "v:negate(); return v:getValue() end)()",
         "-3,-6"},
        {"CCPhysicsVector:create(1, 2):dot(CCPhysicsVector:create(3, 4)), CCPhysicsVector:create(1, 2):dot(3, 4), "
         "CCPhysicsVector:create(1, 2):cross(3, 4)",
         "11,11,-2"},
        {"CCPhysicsVector:create(1, 2):equal(1, 2), CCPhysicsVector:create(1, 2):equal(CCPhysicsVector:create(2, 1))",
         "true,false"},
        {"CCPhysicsVector:create(1, 2):perp():getValue()", "-2,1"},
        {"CCPhysicsVector:create(1, 2):rperp():getValue()", "2,-1"},
        {"CCPhysicsVector:create(0, 0):dist(3, 4), CCPhysicsVector:create(0, 0):distsq(CCPhysicsVector:create(3, 4))",
         "5,25"},
        {"CCPhysicsVector:create(-1, 2):sum(), CCPhysicsVector:createForAngle(0):getValue()", "3,1,0"},
        {"(function() local v = CCPhysicsVector:create(0, 1); v:rotate(0, 1); return v:getValue() end)()", "-1,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
