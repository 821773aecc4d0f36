/*
 * Builds a Chipmunk slide constraint and gives access to its anchors and its two distance limits.
 * Both limits follow one pattern: reading gives 0 without a constraint, and writing needs a finite
 * value and then a live constraint from unbroken.
 */
#include "external/chipmunk/lantern_support/constraints/CCSlideJoint.h"

#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCSlideJoint::CCSlideJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA,
                           cpVect anchrB, double min, double max)
    : CCJoint(world, bodyA, bodyB, SLIDE_JOINT)
{
    if (isAccepted())
        attach(cpSlideJointNew(rigidBodyA(), rigidBodyB(), anchrA, anchrB, min, max));
}

CCPhysicsVector* CCSlideJoint::getAnchrA()
{
    return anchor(cpSlideJointGetAnchorA);
}

void CCSlideJoint::setAnchrA(CCPhysicsVector* v) { setAnchor(cpSlideJointSetAnchorA, v, "setAnchrA"); }

CCPhysicsVector* CCSlideJoint::getAnchrB()
{
    return anchor(cpSlideJointGetAnchorB);
}

void CCSlideJoint::setAnchrB(CCPhysicsVector* v) { setAnchor(cpSlideJointSetAnchorB, v, "setAnchrB"); }

double CCSlideJoint::getMin()
{
    // A 0 can therefore be a real limit or a joint without a constraint; getMax reads the same
    // way.
    return m_constraint ? cpSlideJointGetMin(m_constraint) : 0.0;
}

void CCSlideJoint::setMin(double min)
{
    // Only finiteness is checked, not the order of the limits, so a caller moving both has to keep
    // min at or below max.
    if (!ChipmunkAdapter::isFinite(min))
    {
        CCLog("CCSlideJoint::setMin() - invalid distance %f", min);
        return;
    }
    if (cpConstraint* constraint = unbroken("setMin"))
        cpSlideJointSetMin(constraint, min);
}

double CCSlideJoint::getMax()
{
    return m_constraint ? cpSlideJointGetMax(m_constraint) : 0.0;
}

void CCSlideJoint::setMax(double max)
{
    if (!ChipmunkAdapter::isFinite(max))
    {
        CCLog("CCSlideJoint::setMax() - invalid distance %f", max);
        return;
    }
    if (cpConstraint* constraint = unbroken("setMax"))
        cpSlideJointSetMax(constraint, max);
}

NS_CC_END
