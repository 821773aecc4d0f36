/*
 * Builds a Chipmunk pivot constraint in one of two ways, from an anchor per body or from one world
 * point, and shares the anchor accessors between them.
 */
#include "external/chipmunk/lantern_support/constraints/CCPivotJoint.h"

NS_CC_BEGIN

CCPivotJoint::CCPivotJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA,
                           cpVect anchrB)
    : CCJoint(world, bodyA, bodyB, PIVOT_JOINT)
{
    if (isAccepted())
        attach(cpPivotJointNew2(rigidBodyA(), rigidBodyB(), anchrA, anchrB));
}

CCPivotJoint::CCPivotJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect pivot)
    : CCJoint(world, bodyA, bodyB, PIVOT_JOINT)
{
    // The bodies must already be in place, as the pivot is converted now: unrotated bodies at (10,
    // 0) and (30, 0) with pivot (20, 0) get the anchors (10, 0) and (-10, 0).
    if (isAccepted())
        attach(cpPivotJointNew(rigidBodyA(), rigidBodyB(), pivot));
}

CCPhysicsVector* CCPivotJoint::getAnchrA()
{
    return anchor(cpPivotJointGetAnchorA);
}

void CCPivotJoint::setAnchrA(CCPhysicsVector* v) { setAnchor(cpPivotJointSetAnchorA, v, "setAnchrA"); }

CCPhysicsVector* CCPivotJoint::getAnchrB()
{
    return anchor(cpPivotJointGetAnchorB);
}

void CCPivotJoint::setAnchrB(CCPhysicsVector* v) { setAnchor(cpPivotJointSetAnchorB, v, "setAnchrB"); }

NS_CC_END
