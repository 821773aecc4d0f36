/*
 * Declares the joint that leaves two anchors free within a range of distances.
 */
#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCSLIDEJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCSLIDEJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** Keeps the distance of the two anchors between min and max. */
class CCSlideJoint : public CCJoint
{
public:
    /* With min 10 and max 20, anchors 15 apart feel nothing, at 25 they are drawn together and at
       5 they are pushed apart. */
    CCSlideJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA, cpVect anchrB,
                 double min, double max);

    CCPhysicsVector* getAnchrA() override;
    void setAnchrA(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getAnchrB() override;
    void setAnchrB(CCPhysicsVector* anchor) override;
    double getMin();
    void setMin(double min);
    double getMax();
    void setMax(double max);
};

NS_CC_END

#endif
