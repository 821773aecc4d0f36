/*
 * Declares the joint that pulls or pushes two anchors towards a rest length.
 */
#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCDAMPEDSPRINGJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCDAMPEDSPRINGJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** A damped spring between the two anchors. */
class CCDampedSpringJoint : public CCJoint
{
public:
    /* Rest length, stiffness and damping are set only here. With Chipmunk's usual spring force,
       restLength 50 and stiffness 10 at distance 60 pull with (60 - 50) * 10 = 100, before
       damping. */
    CCDampedSpringJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA,
                        cpVect anchrB, double restLength, double stiffness, double damping);

    CCPhysicsVector* getAnchrA() override;
    void setAnchrA(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getAnchrB() override;
    void setAnchrB(CCPhysicsVector* anchor) override;
};

NS_CC_END

#endif
