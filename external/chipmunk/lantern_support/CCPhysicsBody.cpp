/*
 * Wraps one Chipmunk rigid body and keeps its shapes, its joints and an optionally bound scene
 * node together. A body is created inside a world or without one, then given shapes and joints,
 * and update() copies its position and rotation to the node after the simulation has moved it.
 * Arguments are checked here before they reach the library, which aborts or misbehaves on many bad
 * values. Angles and angular velocities have the opposite sign of the library's, so they are
 * negated on the way in and out. Force, torque and velocity limits are kept in m_motion, which is
 * attached to bodies made with a mass.
 */
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "cocoa/CCScopedRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"
#include "external/chipmunk/lantern_support/CCPhysicsVectorArray.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "external/chipmunk/lantern_support/constraints/CCDampedSpringJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPivotJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCSlideJoint.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

// What getElasticity() and getFriction() return for a body without shapes; it also starts their
// search for the maximum.
const float kNoShapeValue = -99999.0f;
const float kDegreesPerRadian = 57.29578f;
const float kRadiansPerDegree = 0.017453292f;

bool isFiniteVector(float x, float y)
{
    return ChipmunkAdapter::isFinite(x) && ChipmunkAdapter::isFinite(y);
}

// False for NaN and infinity too, so it is a complete check for a mass or a moment.
bool isPositive(float v)
{
    return ChipmunkAdapter::isFinite(v) && v > 0;
}

// A null vector counts as (0, 0). Through this, setVelocity() with null stops the body and a joint
// with a null anchor uses the zero anchor.
cpVect vectorOf(CCPhysicsVector* v)
{
    return v ? v->getVector() : cpvzero;
}

CCPhysicsShape* shapeAt(CCArray* shapes, unsigned int i)
{
    return static_cast<CCPhysicsShape*>(shapes->objectAtIndex(i));
}

}  // namespace

// A null world is allowed and skips the room check; the body then has no space, so it can neither
// sleep nor be jointed. Mass and moment are tested first, so a refused value never reaches
// cpBodyNew().
CCPhysicsBody* CCPhysicsBody::create(CCPhysicsWorld* world, float mass, float moment)
{
    if (!isPositive(mass) || !isPositive(moment))
    {
        CCLog("CCPhysicsBody::create() - invalid mass %f or moment %f", mass, moment);
        return nullptr;
    }
    if (world && !world->hasRoomFor(CCPhysicsWorld::kBody))
        return nullptr;
    return ccCreateIfInit<CCPhysicsBody>([&](CCPhysicsBody* body) {
        body->initWithBody(mass, moment);
        return true;
    }, world);
}

CCPhysicsBody* CCPhysicsBody::createStaticBody(CCPhysicsWorld* world)
{
    if (world && !world->hasRoomFor(CCPhysicsWorld::kBody))
        return nullptr;
    return ccCreateIfInit<CCPhysicsBody>([&](CCPhysicsBody* body) {
        body->initWithStaticBody();
        return true;
    }, world);
}

// Wraps the static body that the space already has instead of making a new one. Without a world
// there is no space to take it from, and the init method fails.
CCPhysicsBody* CCPhysicsBody::defaultStaticBody(CCPhysicsWorld* world)
{
    if (world && !world->hasRoomFor(CCPhysicsWorld::kBody))
        return nullptr;
    return ccCreateIfInit<CCPhysicsBody>([&](CCPhysicsBody* p) { return p->initWithDefaultStaticBody(); }, world);
}

CCPhysicsBody::CCPhysicsBody(CCPhysicsWorld* world)
    : m_world(world), m_space(world ? world->getSpace() : nullptr)
{
    // Both lists exist before bodyCreated() tells the world about this object. The rigid body does
    // not exist yet at that point: m_body is set later by one of the init methods.
    for (CCOwned<CCArray>* list : {&m_shapes, &m_joints})
        list->adopt(this, ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); }), "CCPhysicsBody");
    if (m_world)
        m_world->bodyCreated(this);
}

CCPhysicsBody::~CCPhysicsBody()
{
    // Shapes and joints leave the world while the rigid body they refer to still exists.
    removeSelf(true);
    // The shapes go before the rigid body they are on.
    m_node.reset();
    m_shapes.reset();
    m_joints.reset();
    // The space's own static body is not freed here, and m_body can be null when initialisation
    // failed. Motion data is a member of this object, so it is detached before the rigid body is
    // handed on.
    if (m_body && m_ownsBody)
    {
        ChipmunkAdapter::detachMotion(m_body);
        // A living world disposes of the rigid body itself; after worldDestroyed() has cleared
        // m_world, the body is freed directly.
        if (m_world)
            m_world->destroyRigidBody(m_body);
        else
            cpBodyFree(m_body);
    }
    if (m_world)
        m_world->bodyDestroyed(this);
}

bool CCPhysicsBody::initWithBody(float mass, float moment)
{
    m_body = cpBodyNew(mass, moment);
    // The rigid body gets a pointer to m_motion, so the limits and forces set later take effect
    // without being passed on again. The destructor has to undo this.
    ChipmunkAdapter::attachMotion(m_body, &m_motion);
    return true;
}

bool CCPhysicsBody::initWithStaticBody()
{
    m_body = cpBodyNewStatic();
    return true;
}

bool CCPhysicsBody::initWithDefaultStaticBody()
{
    if (!m_space)
        return false;
    m_body = cpSpaceGetStaticBody(m_space);
    // The space keeps ownership, so the destructor must leave this rigid body alone.
    m_ownsBody = false;
    return true;
}

// Cuts the links to a world that is going away, while this object may live on in other hands. From
// then on the methods that need a space skip that part or refuse. The library does not let an
// active shape change its body, so the shapes must be out of the space before this is called.
void CCPhysicsBody::worldDestroyed()
{
    m_world = nullptr;
    m_space = nullptr;
    if (m_body && !m_ownsBody)
    {
        // The space's static body goes with the space: the shapes move to a static body of
        // the body's own, where the position is kept.
        cpBody* body = cpBodyNewStatic();
        cpBodySetPosition(body, cpBodyGetPosition(m_body));
        cpBodySetAngle(body, cpBodyGetAngle(m_body));
        for (unsigned int i = 0; i < m_shapes->count(); ++i)
            cpShapeSetBody(shapeAt(m_shapes, i)->getShape(), body);
        // The old pointer is not freed, as it belongs to the space; the replacement is this
        // object's own and is freed in the destructor.
        m_body = body;
        m_ownsBody = true;
    }
}

// False for static and kinematic bodies. Setting mass or moment, sleeping and joints all depend on
// this answer.
bool CCPhysicsBody::isDynamic()
{
    return cpBodyGetType(m_body) == CP_BODY_TYPE_DYNAMIC;
}

// Identity and node binding

void CCPhysicsBody::bind(CCNode* node)
{
    // Refused when the node is the body's world, or a node above it: it would keep itself alive
    // through the body. The new node is kept before the old one goes.
    m_node.set(this, node, "CCPhysicsBody::bind");
}

// Drops the reference to the node; the node stays where the last update() put it.
void CCPhysicsBody::unbind() { m_node.reset(); }

// Measures between the two body positions, not between the outlines of their shapes. A null body
// gives 0, the same as two bodies in one place.
float CCPhysicsBody::dist(CCPhysicsBody* other)
{
    if (!other)
        return 0;
    return static_cast<float>(cpvdist(cpBodyGetPosition(m_body), cpBodyGetPosition(other->getBody())));
}

// Sleeping

bool CCPhysicsBody::isSleeping()
{
    return cpBodyIsSleeping(m_body);
}

// Puts the body to sleep now if the library permits it, and returns whether it is asleep
// afterwards. It does not test the space's lock, so the caller must be outside a step.
bool CCPhysicsBody::trySleep()
{
    // The library asserts on each of these conditions in cpBodySleep(). Its default sleep time
    // threshold is infinite, which means that sleeping is off until the space is given a finite
    // one.
    const bool possible = m_space && isDynamic() && ChipmunkAdapter::isInSpace(m_space, m_body) &&
                          cpSpaceGetSleepTimeThreshold(m_space) < INFINITY;
    if (!possible)
    {
        // update() repeats a pending request, so the refusal is logged once for each body instead
        // of at each step.
        if (!m_sleepRefusalLogged)
        {
            m_sleepRefusalLogged = true;
            CCLog("CCPhysicsBody::sleep() - body %p cannot sleep: it is not a dynamic body in the space, or the "
                  "space has no sleep time threshold",
                  m_body);
        }
        return false;
    }
    if (!cpBodyIsSleeping(m_body))
        cpBodySleep(m_body);
    return true;
}

void CCPhysicsBody::sleep()
{
    // The request is stored even when the space is locked, and update() carries it out later. It
    // also stays in force: while a node is bound, a body that something wakes is put back to sleep
    // at the next update() until activate() is called.
    m_sleepRequest = 1;
    if (!ChipmunkAdapter::isLocked(m_space))
        trySleep();
}

void CCPhysicsBody::activate()
{
    // Replaces an earlier sleep request. Like that one it lasts, so update() wakes the body again
    // whenever the library has let it fall asleep.
    m_sleepRequest = 0;
    if (!ChipmunkAdapter::isLocked(m_space))
        cpBodyActivate(m_body);
}

// Mass, motion and forces

float CCPhysicsBody::getMass()
{
    return static_cast<float>(cpBodyGetMass(m_body));
}

// A static body has infinite mass in the library, and giving it a finite one is an assertion
// there, hence the test of the type before the value.
void CCPhysicsBody::setMass(float mass)
{
    if (!isDynamic() || !isPositive(mass))
    {
        CCLog("CCPhysicsBody::setMass() - invalid mass %f, or the body is not dynamic", mass);
        return;
    }
    cpBodySetMass(m_body, mass);
}

float CCPhysicsBody::getInertia()
{
    return static_cast<float>(cpBodyGetMoment(m_body));
}

// Has the same conditions as setMass(). The moment is not derived from the mass or the shapes, so
// changing one of these leaves it as it is.
void CCPhysicsBody::setInertia(float inertia)
{
    if (!isDynamic() || !isPositive(inertia))
    {
        CCLog("CCPhysicsBody::setInertia() - invalid moment %f, or the body is not dynamic", inertia);
        return;
    }
    cpBodySetMoment(m_body, inertia);
}

// Either pointer may be null when the caller wants only one component.
void CCPhysicsBody::getVelocity(float* x, float* y)
{
    const cpVect v = cpBodyGetVelocity(m_body);
    if (x)
        *x = static_cast<float>(v.x);
    if (y)
        *y = static_cast<float>(v.y);
}

// The other overloads end here, so the check for NaN and infinity is made in one place. A refused
// velocity leaves the current one unchanged.
void CCPhysicsBody::setVelocity(float x, float y)
{
    if (!isFiniteVector(x, y))
    {
        CCLog("CCPhysicsBody::setVelocity() - invalid velocity (%f, %f)", x, y);
        return;
    }
    cpBodySetVelocity(m_body, cpv(x, y));
}

void CCPhysicsBody::setVelocity(const CCPoint& velocity)
{
    setVelocity(velocity.x, velocity.y);
}

void CCPhysicsBody::setVelocity(CCPhysicsVector* velocity)
{
    const cpVect v = vectorOf(velocity);
    setVelocity(static_cast<float>(v.x), static_cast<float>(v.y));
}

float CCPhysicsBody::getVelocityLimit()
{
    return static_cast<float>(m_motion.velocityLimit);
}

void CCPhysicsBody::setVelocityLimit(float limit)
{
    // Infinity is accepted, unlike in the other setters, because it is a usable value for no
    // limit. NaN is named separately since the comparison with 0 would let it pass.
    if (std::isnan(limit) || limit < 0)
    {
        CCLog("CCPhysicsBody::setVelocityLimit() - invalid limit %f", limit);
        return;
    }
    m_motion.velocityLimit = limit;
}

// Negated to match getAngle(): a library value of -2 radians per second is reported as 2.
float CCPhysicsBody::getAngleVelocity()
{
    return static_cast<float>(-cpBodyGetAngularVelocity(m_body));
}

void CCPhysicsBody::setAngleVelocity(float velocity)
{
    if (!ChipmunkAdapter::isFinite(velocity))
    {
        CCLog("CCPhysicsBody::setAngleVelocity() - invalid velocity %f", velocity);
        return;
    }
    cpBodySetAngularVelocity(m_body, -velocity);
}

float CCPhysicsBody::getAngleVelocityLimit()
{
    return static_cast<float>(m_motion.angularVelocityLimit);
}

void CCPhysicsBody::setAngleVelocityLimit(float limit)
{
    // Takes the same values as setVelocityLimit(). The limit is a magnitude, so its sign is not
    // turned round as the velocity's is.
    if (std::isnan(limit) || limit < 0)
    {
        CCLog("CCPhysicsBody::setAngleVelocityLimit() - invalid limit %f", limit);
        return;
    }
    m_motion.angularVelocityLimit = limit;
}

// Must follow each change of the stored force or torque: a sleeping body is not integrated, so the
// new value would have no effect until something else woke it.
void CCPhysicsBody::wakeForForce()
{
    // The library's force setters wake the body; the force itself is kept here.
    cpBodyActivate(m_body);
}

// Reads the force kept in m_motion, not the one in the library's body, which this class does not
// set.
void CCPhysicsBody::getForce(float* x, float* y)
{
    if (x)
        *x = static_cast<float>(m_motion.force.x);
    if (y)
        *y = static_cast<float>(m_motion.force.y);
}

// Replaces the stored force, while applyForce() adds to it. The torque is left alone, as the force
// is taken to act on the body's position.
void CCPhysicsBody::setForce(float x, float y)
{
    if (!isFiniteVector(x, y))
    {
        CCLog("CCPhysicsBody::setForce() - invalid force (%f, %f)", x, y);
        return;
    }
    m_motion.force = cpv(x, y);
    wakeForForce();
}

void CCPhysicsBody::setForce(const CCPoint& force)
{
    setForce(force.x, force.y);
}

void CCPhysicsBody::setForce(CCPhysicsVector* force)
{
    const cpVect v = vectorOf(force);
    setForce(static_cast<float>(v.x), static_cast<float>(v.y));
}

float CCPhysicsBody::getTorque()
{
    return static_cast<float>(m_motion.torque);
}

// Stored with the sign it is given; the negation used for angles and angular velocity is not
// applied here.
void CCPhysicsBody::setTorque(float torque)
{
    if (!ChipmunkAdapter::isFinite(torque))
    {
        CCLog("CCPhysicsBody::setTorque() - invalid torque %f", torque);
        return;
    }
    m_motion.torque = torque;
    wakeForForce();
}

void CCPhysicsBody::resetForces()
{
    m_motion.force = cpvzero;
    m_motion.torque = 0;
    wakeForForce();
}

// Adds to the stored force and torque, so repeated calls pile up until setForce(), setTorque() or
// resetForces() replaces them. The offset is measured from the body's position along the world's
// axes and does not turn with the body.
void CCPhysicsBody::applyForce(float forceX, float forceY, float offsetX, float offsetY)
{
    if (!isFiniteVector(forceX, forceY) || !isFiniteVector(offsetX, offsetY))
    {
        CCLog("CCPhysicsBody::applyForce() - invalid force (%f, %f) or offset (%f, %f)", forceX, forceY, offsetX,
              offsetY);
        return;
    }
    const cpVect f = cpv(forceX, forceY);
    m_motion.force = cpvadd(m_motion.force, f);
    // The lever arm crossed with the force: offset (2, 0) and force (0, 3) add 2 * 3 - 0 * 0 = 6
    // to the torque. A zero offset adds none.
    m_motion.torque += cpvcross(cpv(offsetX, offsetY), f);
    wakeForForce();
}

void CCPhysicsBody::applyForce(const CCPoint& force, float offsetX, float offsetY)
{
    applyForce(force.x, force.y, offsetX, offsetY);
}

void CCPhysicsBody::applyForce(CCPhysicsVector* force, float offsetX, float offsetY)
{
    const cpVect v = vectorOf(force);
    applyForce(static_cast<float>(v.x), static_cast<float>(v.y), offsetX, offsetY);
}

// Changes the velocity at once, unlike applyForce(), and leaves nothing stored in m_motion.
void CCPhysicsBody::applyImpulse(float impulseX, float impulseY, float offsetX, float offsetY)
{
    if (!isFiniteVector(impulseX, impulseY) || !isFiniteVector(offsetX, offsetY))
    {
        CCLog("CCPhysicsBody::applyImpulse() - invalid impulse (%f, %f) or offset (%f, %f)", impulseX, impulseY,
              offsetX, offsetY);
        return;
    }
    // The library wants a world point, so the offset is added to the position. For a body at (10,
    // 5) and offset (1, 0) the impulse acts at (11, 5).
    cpBodyApplyImpulseAtWorldPoint(m_body, cpv(impulseX, impulseY),
                                   cpvadd(cpBodyGetPosition(m_body), cpv(offsetX, offsetY)));
}

void CCPhysicsBody::applyImpulse(const CCPoint& impulse, float offsetX, float offsetY)
{
    applyImpulse(impulse.x, impulse.y, offsetX, offsetY);
}

void CCPhysicsBody::applyImpulse(CCPhysicsVector* impulse, float offsetX, float offsetY)
{
    const cpVect v = vectorOf(impulse);
    applyImpulse(static_cast<float>(v.x), static_cast<float>(v.y), offsetX, offsetY);
}

// Position and angle

CCPoint CCPhysicsBody::getPosition()
{
    const cpVect p = cpBodyGetPosition(m_body);
    return CCPoint(static_cast<float>(p.x), static_cast<float>(p.y));
}

void CCPhysicsBody::getPosition(float* x, float* y)
{
    const CCPoint p = getPosition();
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

float CCPhysicsBody::getPositionX()
{
    return getPosition().x;
}

float CCPhysicsBody::getPositionY()
{
    return getPosition().y;
}

// Moves the rigid body and then the bound node, so both agree without waiting for update(). The
// other position setters come through here.
void CCPhysicsBody::setPosition(float x, float y)
{
    if (!isFiniteVector(x, y))
    {
        CCLog("CCPhysicsBody::setPosition() - invalid position (%f, %f)", x, y);
        return;
    }
    cpBodySetPosition(m_body, cpv(x, y));
    // The space finds shapes through an index that a direct move does not refresh, so queries
    // would still meet them at the old place. The library forbids reindexing during a step, hence
    // the test of the lock.
    if (m_space && !ChipmunkAdapter::isLocked(m_space))
        cpSpaceReindexShapesForBody(m_space, m_body);
    if (m_node)
        m_node->setPosition(CCPoint(x, y));
}

void CCPhysicsBody::setPosition(const CCPoint& position)
{
    setPosition(position.x, position.y);
}

// Reads the other coordinate back and sets both, so the check, the reindexing and the node's move
// apply here too.
void CCPhysicsBody::setPositionX(float x)
{
    setPosition(x, getPositionY());
}

void CCPhysicsBody::setPositionY(float y)
{
    setPosition(getPositionX(), y);
}

float CCPhysicsBody::getAngle()
{
    return static_cast<float>(-cpBodyGetAngle(m_body));
}

void CCPhysicsBody::setAngle(float angle)
{
    if (!ChipmunkAdapter::isFinite(angle))
    {
        CCLog("CCPhysicsBody::setAngle() - invalid angle %f", angle);
        return;
    }
    cpBodySetAngle(m_body, -angle);
    if (m_node)
        m_node->setRotation(angle * kDegreesPerRadian);
}

float CCPhysicsBody::getRotation()
{
    // Undoes the sign and the unit in one product: a library angle of -1.5708 gives about 90
    // degrees.
    return static_cast<float>(cpBodyGetAngle(m_body) * -kDegreesPerRadian);
}

// The counterpart of setAngle() in degrees: 90 is stored as about -1.5708 radians. The node
// receives the caller's number itself, without a rounding trip through radians.
void CCPhysicsBody::setRotation(float degrees)
{
    if (!ChipmunkAdapter::isFinite(degrees))
    {
        CCLog("CCPhysicsBody::setRotation() - invalid rotation %f", degrees);
        return;
    }
    cpBodySetAngle(m_body, -(degrees * kRadiansPerDegree));
    if (m_node)
        m_node->setRotation(degrees);
}

// Collision properties over the shapes

float CCPhysicsBody::getElasticity()
{
    float result = kNoShapeValue;
    for (unsigned int i = 0; i < m_shapes->count(); ++i)
        result = std::fmax(result, shapeAt(m_shapes, i)->getElasticity());
    return result;
}

void CCPhysicsBody::setElasticity(float elasticity)
{
    // The index is unsigned, so it is tested before it is lowered. With no shapes the loop ends at
    // once, and index 0 is still visited otherwise.
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setElasticity(elasticity);
}

// Works as getElasticity() does, including the special value for a body without shapes.
float CCPhysicsBody::getFriction()
{
    float result = kNoShapeValue;
    for (unsigned int i = 0; i < m_shapes->count(); ++i)
        result = std::fmax(result, shapeAt(m_shapes, i)->getFriction());
    return result;
}

// Reaches only the shapes present now; one added later keeps its own friction until this is called
// again.
void CCPhysicsBody::setFriction(float friction)
{
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setFriction(friction);
}

// One sensor among the shapes is enough for true, although the others may still collide. After
// setIsSensor() all present shapes agree.
bool CCPhysicsBody::isSensor()
{
    for (unsigned int i = 0; i < m_shapes->count(); ++i)
    {
        if (shapeAt(m_shapes, i)->isSensor())
            return true;
    }
    return false;
}

void CCPhysicsBody::setIsSensor(bool isSensor)
{
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setIsSensor(isSensor);
}

// The first shape answers for the body. That is exact after setCollisionType(), but shapes changed
// one by one or added later may differ. Without shapes the result is 0, which cannot be told from
// a type of 0.
int CCPhysicsBody::getCollisionType()
{
    return m_shapes->count() ? shapeAt(m_shapes, 0)->getCollisionType() : 0;
}

void CCPhysicsBody::setCollisionType(int type)
{
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setCollisionType(type);
}

// Reads the first shape only, with the same limits as getCollisionType().
int CCPhysicsBody::getCollisionGroup()
{
    return m_shapes->count() ? shapeAt(m_shapes, 0)->getCollisionGroup() : 0;
}

void CCPhysicsBody::setCollisionGroup(int group)
{
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setCollisionGroup(group);
}

// Also taken from the first shape, so 0 can mean either no shapes or a shape whose value is 0.
int CCPhysicsBody::getCollisionLayers()
{
    return m_shapes->count() ? shapeAt(m_shapes, 0)->getCollisionLayers() : 0;
}

void CCPhysicsBody::setCollisionLayers(int layers)
{
    for (unsigned int i = m_shapes->count(); i-- > 0;)
        shapeAt(m_shapes, i)->setCollisionLayers(layers);
}

// Shapes

CCPhysicsShape* CCPhysicsBody::addShape(cpShape* shape)
{
    if (!shape)
        return nullptr;
    // Asked after the shape is built, because the second check needs the shape itself. A body
    // without a world has no such limits.
    if (m_world && (!m_world->hasRoomFor(CCPhysicsWorld::kShape) || !m_world->hasRoomForPairsOf(shape)))
    {
        cpShapeFree(shape);
        return nullptr;
    }
    CCPhysicsShape* wrapper = CCPhysicsShape::create(shape, this, m_world ? m_world->liveShapes() : nullptr);
    // A body that is not in the space keeps the shape only in its own list for now.
    if (m_world && isInSpace())
        m_world->addShape(wrapper);
    m_shapes->addObject(wrapper);
    return wrapper;
}

CCPhysicsShape* CCPhysicsBody::addCircleShape(float radius, float offsetX, float offsetY)
{
    // A radius of 0 is accepted; negative and non-finite ones are refused before the library
    // allocates anything.
    if (!ChipmunkAdapter::isFinite(radius) || radius < 0 || !isFiniteVector(offsetX, offsetY))
    {
        CCLog("CCPhysicsBody::addCircleShape() - invalid radius %f or offset (%f, %f)", radius, offsetX, offsetY);
        return nullptr;
    }
    return addShape(cpCircleShapeNew(m_body, radius, cpv(offsetX, offsetY)));
}

// Both ends are relative to the body, and the radius thickens the segment on each side, so 0 gives
// a thin line.
CCPhysicsShape* CCPhysicsBody::addSegmentShape(const CCPoint& from, const CCPoint& to, float radius)
{
    if (!isFiniteVector(from.x, from.y) || !isFiniteVector(to.x, to.y) || !ChipmunkAdapter::isFinite(radius) ||
        radius < 0)
    {
        CCLog("CCPhysicsBody::addSegmentShape() - invalid segment (%f, %f) - (%f, %f) or radius %f", from.x, from.y,
              to.x, to.y, radius);
        return nullptr;
    }
    return addShape(cpSegmentShapeNew(m_body, cpv(from.x, from.y), cpv(to.x, to.y), radius));
}

// Makes a box centred on the offset. The sizes have no check of their own here; they are judged
// through the corners by addPolygonShape().
CCPhysicsShape* CCPhysicsBody::addBoxShape(float width, float height, float offsetX, float offsetY)
{
    const cpFloat hw = width / 2.0f;
    const cpFloat hh = height / 2.0f;
    // Clockwise with y pointing up, as the polygon check demands. Width 4 and height 2 give (-2,
    // -1), (-2, 1), (2, 1), (2, -1).
    cpVect verts[4] = {cpv(-hw, -hh), cpv(-hw, hh), cpv(hw, hh), cpv(hw, -hh)};
    return addPolygonShape(4, verts, offsetX, offsetY);
}

CCPhysicsShape* CCPhysicsBody::addPolygonShape(int numVertexes, cpVect* vertexes, float offsetX, float offsetY)
{
    // cpPolyShapeNew() builds the convex hull of what it gets, so without this check a concave
    // outline would silently become a different shape.
    if (!ChipmunkAdapter::isValidPolygon(numVertexes, vertexes) || !isFiniteVector(offsetX, offsetY))
    {
        CCLog("CCPhysicsBody::addPolygonShape() - invalid vertexes, the polygon must have at least 3 vertexes and "
              "be convex and wound clockwise");
        return nullptr;
    }
    // The offset is built into the shape's vertices, so the caller's array stays unchanged. The
    // final 0 means corners without rounding.
    return addShape(
        cpPolyShapeNew(m_body, numVertexes, vertexes, cpTransformTranslate(cpv(offsetX, offsetY)), 0.0));
}

// Converts the points and leaves the rest to the overload for CCPhysicsVectorArray, which also
// accepts the null of a failed conversion.
CCPhysicsShape* CCPhysicsBody::addPolygonShape(CCPointArray* vertexes, float offsetX, float offsetY)
{
    return addPolygonShape(CCPhysicsVectorArray::createFromCCPointArray(vertexes), offsetX, offsetY);
}

CCPhysicsShape* CCPhysicsBody::addPolygonShape(int luaTableIndex, float offsetX, float offsetY, lua_State* L)
{
    return addPolygonShape(CCPhysicsVectorArray::createFromLuaTable(luaTableIndex, L), offsetX, offsetY);
}

// Null returns quietly, while an array with fewer than 3 points raises an assertion, since no
// polygon can be made of it.
CCPhysicsShape* CCPhysicsBody::addPolygonShape(CCPhysicsVectorArray* vertexes, float offsetX, float offsetY)
{
    if (!vertexes)
        return nullptr;
    if (vertexes->count() < 3)
    {
        ccAssertFailed("CCPhysicsBody::addPolygonShape() - Invalid vertexes, Polygon is concave or has a reversed "
                       "winding.");
        return nullptr;
    }
    return addPolygonShape(static_cast<int>(vertexes->count()), vertexes->data(), offsetX, offsetY);
}

void CCPhysicsBody::removeShapeAtIndex(unsigned int index)
{
    if (index >= m_shapes->count())
    {
        ccAssertFailed("CCPhysicsBody::removeShapeAtIndex() - Invalid index");
        return;
    }
    CCPhysicsShape* shape = shapeAt(m_shapes, index);
    if (m_world)
        m_world->removeShape(shape);
    // The world lets go of the shape first, while it is still tied to this body. Removal from the
    // list comes last because it may drop the final reference, after which the shape must not be
    // touched.
    shape->leaveBody();
    m_shapes->removeObjectAtIndex(index);
}

void CCPhysicsBody::removeShape(CCPhysicsShape* shape)
{
    // Null is turned into the count, which is one past the last index, so it is reported as an
    // invalid index by the method above.
    removeShapeAtIndex(shape ? m_shapes->indexOfObject(shape) : m_shapes->count());
}

// Takes the same steps for each shape as removeShapeAtIndex(), but empties the list only at the
// end, so the indexes stay valid during the walk.
void CCPhysicsBody::removeAllShape()
{
    for (unsigned int i = 0; i < m_shapes->count(); ++i)
    {
        CCPhysicsShape* shape = shapeAt(m_shapes, i);
        if (m_world)
            m_world->removeShape(shape);
        shape->leaveBody();
    }
    m_shapes->removeAllObjects();
}

// Joints

bool CCPhysicsBody::checkJointWith(CCPhysicsBody* other, JointType type)
{
    if (!other)
    {
        ccAssertFailed("body can not joint with NULL");
        return false;
    }
    if (other == this)
    {
        ccAssertFailed("body can not joint with itself");
        return false;
    }
    return true;
}

// Holds the conditions common to all joint types, so that a joint is constructed only when nothing
// can refuse it afterwards. The null test comes first, since the later ones read from the other
// body. Anchors and parameters arrive as plain arrays, and a count of 0 allows a null pointer.
bool CCPhysicsBody::canMakeJoint(CCPhysicsBody* other, const cpVect* anchors, int anchorCount, const double* params,
                                 int paramCount)
{
    if (!checkJointWith(other, UNKNOWN))
        return false;
    if (!hasRoomForJoint(this) || !hasRoomForJoint(other))
        return false;
    // Also refuses bodies whose world has been destroyed, as worldDestroyed() clears m_world; two
    // such bodies would otherwise compare as equal.
    if (!m_world || other->m_world != m_world)
    {
        CCLog("CCPhysicsBody: a joint needs two bodies of one living world");
        return false;
    }
    if (!isDynamic() && !other->isDynamic())
    {
        // The library cannot solve a constraint between two bodies of infinite mass.
        CCLog("CCPhysicsBody: a joint needs a dynamic body; neither body is");
        return false;
    }
    if (!m_world->hasRoomFor(CCPhysicsWorld::kJoint))
        return false;
    // The library does not allow constraints to be added during a step.
    if (ChipmunkAdapter::isLocked(m_space))
    {
        CCLog("CCPhysicsBody: joints cannot be made while the world is stepping");
        return false;
    }
    for (int i = 0; i < anchorCount; ++i)
    {
        if (!ChipmunkAdapter::isFinite(anchors[i]))
        {
            CCLog("CCPhysicsBody: invalid joint anchor (%f, %f)", anchors[i].x, anchors[i].y);
            return false;
        }
    }
    for (int i = 0; i < paramCount; ++i)
    {
        if (!ChipmunkAdapter::isFinite(params[i]))
        {
            CCLog("CCPhysicsBody: invalid joint parameter %f", params[i]);
            return false;
        }
    }
    return true;
}

// Checks, constructs and registers a joint of the given type. The extra arguments go to its
// constructor after the world and the two bodies, so their order must match that constructor.
template <typename Joint, typename... Args>
Joint* CCPhysicsBody::makeJoint(CCPhysicsBody* other, const cpVect* anchors, int anchorCount, const double* params,
                                int paramCount, Args... args)
{
    if (!canMakeJoint(other, anchors, anchorCount, params, paramCount))
        return nullptr;
    Joint* joint = new Joint(m_world, this, other, args...);
    // Both bodies list the joint, so either can find and break it. canMakeJoint() has already
    // confirmed room in both lists, so neither call turns it away.
    addJoint(joint);
    other->addJoint(joint);
    return joint;
}

// Checks the other body before making the two zero anchors; the overload below checks again, as it
// can be called directly.
CCPinJoint* CCPhysicsBody::pinJoint(CCPhysicsBody* other)
{
    if (!checkJointWith(other, PIN_JOINT))
        return nullptr;
    return pinJoint(other, CCPhysicsVector::create(cpvzero), CCPhysicsVector::create(cpvzero));
}

// A null anchor is read as (0, 0), so this cannot fail on a missing vector.
CCPinJoint* CCPhysicsBody::pinJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB)
{
    const cpVect anchors[2] = {vectorOf(anchorA), vectorOf(anchorB)};
    return makeJoint<CCPinJoint>(other, anchors, 2, nullptr, 0, anchors[0], anchors[1]);
}

CCSlideJoint* CCPhysicsBody::slideJoint(CCPhysicsBody* other, double min, double max)
{
    if (!checkJointWith(other, SLIDE_JOINT))
        return nullptr;
    return slideJoint(other, CCPhysicsVector::create(cpvzero), CCPhysicsVector::create(cpvzero), min, max);
}

// The limits are handed over twice: in params for the check that they are finite, and as arguments
// for the constructor.
CCSlideJoint* CCPhysicsBody::slideJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB,
                                        double min, double max)
{
    const cpVect anchors[2] = {vectorOf(anchorA), vectorOf(anchorB)};
    const double params[2] = {min, max};
    return makeJoint<CCSlideJoint>(other, anchors, 2, params, 2, anchors[0], anchors[1], min, max);
}

CCPivotJoint* CCPhysicsBody::pivotJoint(CCPhysicsBody* other)
{
    if (!checkJointWith(other, PIVOT_JOINT))
        return nullptr;
    return pivotJoint(other, CCPhysicsVector::create(cpvzero), CCPhysicsVector::create(cpvzero));
}

CCPivotJoint* CCPhysicsBody::pivotJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB)
{
    const cpVect anchors[2] = {vectorOf(anchorA), vectorOf(anchorB)};
    return makeJoint<CCPivotJoint>(other, anchors, 2, nullptr, 0, anchors[0], anchors[1]);
}

// Passes a single point for both bodies, so one anchor is checked and the constructor with one
// vector is chosen.
CCPivotJoint* CCPhysicsBody::pivotJoint(CCPhysicsBody* other, CCPhysicsVector* pivot)
{
    const cpVect anchors[1] = {vectorOf(pivot)};
    return makeJoint<CCPivotJoint>(other, anchors, 1, nullptr, 0, anchors[0]);
}

CCDampedSpringJoint* CCPhysicsBody::dampedSpringJoint(CCPhysicsBody* other, double restLength, double stiffness,
                                                      double damping)
{
    if (!checkJointWith(other, DAMPED_SPRING))
        return nullptr;
    return dampedSpringJoint(other, CCPhysicsVector::create(cpvzero), CCPhysicsVector::create(cpvzero), restLength,
                             stiffness, damping);
}

CCDampedSpringJoint* CCPhysicsBody::dampedSpringJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA,
                                                      CCPhysicsVector* anchorB, double restLength, double stiffness,
                                                      double damping)
{
    const cpVect anchors[2] = {vectorOf(anchorA), vectorOf(anchorB)};
    // The count given to makeJoint() must match this array, or a value would escape the check for
    // NaN and infinity.
    const double params[3] = {restLength, stiffness, damping};
    return makeJoint<CCDampedSpringJoint>(other, anchors, 2, params, 3, anchors[0], anchors[1], restLength,
                                          stiffness, damping);
}

// Asks about the body passed in, so canMakeJoint() can test both ends before a joint exists.
bool CCPhysicsBody::hasRoomForJoint(CCPhysicsBody* body)
{
    if (body->m_joints->count() < static_cast<unsigned int>(MAX_JOINT))
        return true;
    // The fixed text has 40 characters and an int at most 11, so 52 bytes with the terminator fit.
    char message[64];
    snprintf(message, sizeof message, "body's joints count reach the MAX_JOINT:%d", MAX_JOINT);
    ccAssertFailed(message);
    return false;
}

// Keeps each joint in the list once. A null joint or a full list leaves the list unchanged.
void CCPhysicsBody::addJoint(CCJoint* joint)
{
    if (!joint)
        return;
    if (!hasRoomForJoint(this))
        return;
    if (!m_joints->containsObject(joint))
        m_joints->addObject(joint);
}

// Does nothing for a joint that is not in the list, so removing one twice is harmless.
void CCPhysicsBody::removeJoint(CCJoint* joint)
{
    if (joint && m_joints->containsObject(joint))
        m_joints->removeObject(joint);
}

// Works in two passes: it first collects the matching joints, then breaks them. Walking m_joints
// while breaking would skip entries if the list shrank underneath.
void CCPhysicsBody::breakJoints(bool all, JointType type)
{
    std::vector<CCScopedRef<CCJoint>> joints;
    const unsigned int n = std::min(m_joints->count(), static_cast<unsigned int>(MAX_JOINT));
    for (unsigned int i = 0; i < n; ++i)
    {
        CCJoint* joint = static_cast<CCJoint*>(m_joints->objectAtIndex(i));
        if (joint && (all || joint->getJointType() == type))
        {
            // Gives the scoped reference a count of its own to release, so the joint outlives its
            // removal from the bodies' lists until breakJoint() has returned.
            joint->retain();
            joints.emplace_back(joint);
        }
    }
    for (CCScopedRef<CCJoint>& joint : joints)
    {
        joint->breakJoint();
        joint.reset();
    }
}

void CCPhysicsBody::breakAllJoints()
{
    // The type is ignored when the first argument is true.
    breakJoints(true, UNKNOWN);
}

void CCPhysicsBody::breakJointByType(JointType type)
{
    breakJoints(false, type);
}

CCArray* CCPhysicsBody::getJointsWith(CCPhysicsBody* other)
{
    CCArray* result = CCArray::create();
    // This body is an end of each joint it lists, so comparing with itself would match them all.
    // The answer is an empty array, not null.
    if (!other || other == this)
        return result;
    for (unsigned int i = 0; i < m_joints->count(); ++i)
    {
        CCJoint* joint = static_cast<CCJoint*>(m_joints->objectAtIndex(i));
        if (joint->getBodyA() == other || joint->getBodyB() == other)
            result->addObject(joint);
    }
    return result;
}

// Takes the body out of the world but leaves the object usable. Shapes and joints go before the
// body, as they would otherwise stay in the space and refer to a body it no longer simulates.
void CCPhysicsBody::removeSelf(bool unbindNode)
{
    if (unbindNode)
        unbind();
    removeAllShape();
    breakAllJoints();
    if (m_world)
        m_world->removeBody(this, true);
}

// Per step

void CCPhysicsBody::update(float dt)
{
    if (!m_node)
        return;
    // The body decides: a position or rotation set directly on the node is overwritten here. Moves
    // meant to last must go through setPosition() or setRotation() of this class.
    m_node->setPosition(getPosition());
    m_node->setRotation(getRotation());
    const bool sleeping = cpBodyIsSleeping(m_body);
    // Carries out requests that sleep() or activate() could only store while the space was locked.
    // Any value other than 0 and 1 leaves sleeping to the library.
    if (m_sleepRequest == 1 && !sleeping)
        trySleep();
    else if (m_sleepRequest == 0 && sleeping)
        cpBodyActivate(m_body);
}

NS_CC_END
