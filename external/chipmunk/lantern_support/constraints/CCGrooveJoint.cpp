/*
 * Reads and moves the groove and the second anchor of a groove constraint through CCJoint's shared
 * helpers.
 */
#include "external/chipmunk/lantern_support/constraints/CCGrooveJoint.h"

#include "external/chipmunk/lantern_support/CCPhysicsVector.h"

NS_CC_BEGIN

CCPhysicsVector* CCGrooveJoint::getAnchrA()
{
    // The groove on body A takes the place of a first anchor, so this is a fixed (0, 0) and
    // setAnchrA ignores its argument without a log line.
    return CCPhysicsVector::create(0.0f, 0.0f);
}

void CCGrooveJoint::setAnchrA(CCPhysicsVector*) {}

CCPhysicsVector* CCGrooveJoint::getAnchrB()
{
    return anchor(cpGrooveJointGetAnchorB);
}

void CCGrooveJoint::setAnchrB(CCPhysicsVector* v) { setAnchor(cpGrooveJointSetAnchorB, v, "setAnchrB"); }

CCPhysicsVector* CCGrooveJoint::getGrooveA()
{
    return anchor(cpGrooveJointGetGrooveA);
}

CCPhysicsVector* CCGrooveJoint::getGrooveB()
{
    return anchor(cpGrooveJointGetGrooveB);
}

void CCGrooveJoint::setGrooveA(CCPhysicsVector* groove) { setAnchor(cpGrooveJointSetGrooveA, groove, "setGrooveA"); }

void CCGrooveJoint::setGrooveB(CCPhysicsVector* groove) { setAnchor(cpGrooveJointSetGrooveB, groove, "setGrooveB"); }

NS_CC_END
