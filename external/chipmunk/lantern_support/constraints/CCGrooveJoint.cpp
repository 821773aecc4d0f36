#include "external/chipmunk/lantern_support/constraints/CCGrooveJoint.h"

NS_CC_BEGIN

CCPhysicsVector* CCGrooveJoint::getGrooveA()
{
    return anchor(cpGrooveJointGetGrooveA);
}

CCPhysicsVector* CCGrooveJoint::getGrooveB()
{
    return anchor(cpGrooveJointGetGrooveB);
}

void CCGrooveJoint::setGrooveA(CCPhysicsVector* groove)
{
    setAnchor(cpGrooveJointSetGrooveA, groove);
}

void CCGrooveJoint::setGrooveB(CCPhysicsVector* groove)
{
    setAnchor(cpGrooveJointSetGrooveB, groove);
}

NS_CC_END
