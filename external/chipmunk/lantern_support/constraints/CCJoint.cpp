/*
 * Holds what the joint types share: the tie to the world and both bodies, the life of the
 * constraint, and guarded access to it. A subclass constructor runs CCJoint's first, asks
 * isAccepted, then passes its new constraint to attach. From then on m_constraint is the state to
 * test: it turns null when the joint breaks or its world ends, and the helpers for anchors check
 * it before calling Chipmunk.
 */
#include "external/chipmunk/lantern_support/constraints/CCJoint.h"
#include "cocoa/CCScopedRef.h"

#include "cocoa/CCArray.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCJoint::CCJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, JointType type)
    : m_world(world), m_bodyA(bodyA), m_bodyB(bodyB), m_type(type)
{
    // A null body counts as having room. The world is told of the joint below even when it is
    // refused.
    m_accepted = (!bodyA || CCPhysicsBody::hasRoomForJoint(bodyA)) && (!bodyB || CCPhysicsBody::hasRoomForJoint(bodyB));
    if (m_world)
        m_world->jointCreated(this);
}

CCJoint::~CCJoint()
{
    if (m_world)
    {
        if (m_constraint)
            m_world->destroyConstraint(m_constraint);
        m_world->jointDestroyed(this);
    }
    else if (m_constraint)
    {
        cpConstraintFree(m_constraint);
    }
}

void CCJoint::attach(cpConstraint* constraint)
{
    m_constraint = constraint;
    // A joint to a removed body joins the space when that body is added again.
    if (m_world && m_world->getSpace() && !(m_bodyA && m_bodyA->isDropped()) && !(m_bodyB && m_bodyB->isDropped()))
        cpSpaceAddConstraint(m_world->getSpace(), constraint);
}

cpBody* CCJoint::rigidBodyA()
{
    return m_bodyA->getBody();
}

cpBody* CCJoint::rigidBodyB()
{
    return m_bodyB->getBody();
}

void CCJoint::breakJoint()
{
    if (m_broken)
        return;
    // Set before the bodies are called, so that a breakJoint call coming back from removeJoint
    // returns at once.
    m_broken = true;
    // Keep the joint alive while both bodies let go of it; the reference it keeps on itself
    // while it joins them goes at the end as well.
    retain();
    const CCScopedRef<CCJoint> held(this);
    const CCScopedRef<CCJoint> joined(this);
    if (m_bodyA)
        m_bodyA->removeJoint(this);
    if (m_bodyB)
        m_bodyB->removeJoint(this);
    m_bodyA = nullptr;
    m_bodyB = nullptr;
    // A broken joint no longer constrains, even while someone still holds it.
    if (m_constraint)
    {
        if (m_world)
            m_world->destroyConstraint(m_constraint);
        else
            cpConstraintFree(m_constraint);
        m_constraint = nullptr;
    }
}

void CCJoint::worldDestroyed()
{
    // Both pointers go together: the destructor and breakJoint then neither call the dead world
    // nor free the constraint a second time. The bodies stay set, so breakJoint can still detach
    // the joint from them.
    m_world = nullptr;
    m_constraint = nullptr;
}

CCPhysicsVector* CCJoint::anchor(cpVect (*get)(const cpConstraint*))
{
    return CCPhysicsVector::create(m_constraint ? get(m_constraint) : cpvzero);
}

cpConstraint* CCJoint::unbroken(const char* setter)
{
    if (!m_constraint)
        CCLog("CCJoint::%s() - the joint is broken or its world has ended; nothing is set", setter);
    return m_constraint;
}

void CCJoint::setAnchor(void (*set)(cpConstraint*, cpVect), CCPhysicsVector* anchor, const char* setter)
{
    if (!anchor)
        return;
    const cpVect v = anchor->getVector();
    // The vector is checked before the constraint, so a non-finite anchor on a broken joint logs
    // only this message.
    if (!ChipmunkAdapter::isFinite(v))
    {
        CCLog("CCJoint: invalid anchor (%f, %f)", v.x, v.y);
        return;
    }
    if (cpConstraint* constraint = unbroken(setter))
        set(constraint, v);
}

NS_CC_END
