/*
 * Builds a Chipmunk pin constraint and gives access to its anchors and distance. Anchors go
 * through CCJoint's helpers, while the distance has its own checks here.
 */
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"

#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCPinJoint::CCPinJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA,
                       cpVect anchrB)
    : CCJoint(world, bodyA, bodyB, PIN_JOINT)
{
    // No distance is passed, because cpPinJointNew measures it from where the bodies are now:
    // anchors at world (0, 0) and (3, 4) give 5.
    if (isAccepted())
        attach(cpPinJointNew(rigidBodyA(), rigidBodyB(), anchrA, anchrB));
}

CCPhysicsVector* CCPinJoint::getAnchrA()
{
    return anchor(cpPinJointGetAnchorA);
}

void CCPinJoint::setAnchrA(CCPhysicsVector* v) { setAnchor(cpPinJointSetAnchorA, v, "setAnchrA"); }

CCPhysicsVector* CCPinJoint::getAnchrB()
{
    return anchor(cpPinJointGetAnchorB);
}

void CCPinJoint::setAnchrB(CCPhysicsVector* v) { setAnchor(cpPinJointSetAnchorB, v, "setAnchrB"); }

double CCPinJoint::getDist()
{
    return m_constraint ? cpPinJointGetDist(m_constraint) : 0.0;
}

void CCPinJoint::setDist(double dist)
{
    // Keeps NaN and infinity out of the solver, where they would spread to the bodies' positions.
    if (!ChipmunkAdapter::isFinite(dist))
    {
        CCLog("CCPinJoint::setDist() - invalid distance %f", dist);
        return;
    }
    if (cpConstraint* constraint = unbroken("setDist"))
        cpPinJointSetDist(constraint, dist);
}

NS_CC_END
