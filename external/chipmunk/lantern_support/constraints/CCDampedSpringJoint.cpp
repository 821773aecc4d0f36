/*
 * Builds a Chipmunk damped spring between two bodies and lets its anchors be read and moved. The
 * constructor hands the new constraint to attach; the accessors pass the matching Chipmunk
 * function to CCJoint's anchor and setAnchor, which deal with a missing constraint.
 */
#include "external/chipmunk/lantern_support/constraints/CCDampedSpringJoint.h"

NS_CC_BEGIN

CCDampedSpringJoint::CCDampedSpringJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB,
                                         cpVect anchrA, cpVect anchrB, double restLength, double stiffness,
                                         double damping)
    : CCJoint(world, bodyA, bodyB, DAMPED_SPRING)
{
    // A refused joint never gets a constraint, so its getters give (0, 0) and its setters change
    // nothing.
    if (isAccepted())
        attach(cpDampedSpringNew(rigidBodyA(), rigidBodyB(), anchrA, anchrB, restLength, stiffness, damping));
}

CCPhysicsVector* CCDampedSpringJoint::getAnchrA()
{
    return anchor(cpDampedSpringGetAnchorA);
}

void CCDampedSpringJoint::setAnchrA(CCPhysicsVector* v) { setAnchor(cpDampedSpringSetAnchorA, v, "setAnchrA"); }

CCPhysicsVector* CCDampedSpringJoint::getAnchrB()
{
    return anchor(cpDampedSpringGetAnchorB);
}

void CCDampedSpringJoint::setAnchrB(CCPhysicsVector* v) { setAnchor(cpDampedSpringSetAnchorB, v, "setAnchrB"); }

NS_CC_END
