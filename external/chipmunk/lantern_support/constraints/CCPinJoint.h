#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCPINJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCPINJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** Keeps the two anchors at the distance they had when the joint was made. */
class CCPinJoint : public CCJoint
{
public:
    CCPinJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA, cpVect anchrB);

    CCPhysicsVector* getAnchrA() override;
    void setAnchrA(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getAnchrB() override;
    void setAnchrB(CCPhysicsVector* anchor) override;
    double getDist();
    void setDist(double dist);
};

NS_CC_END

#endif
