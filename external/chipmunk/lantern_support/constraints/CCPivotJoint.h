#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCPIVOTJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCPIVOTJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** Makes the two anchors coincide; from one pivot in world coordinates, the anchors are the
 *  pivot in each body's coordinates. */
class CCPivotJoint : public CCJoint
{
public:
    CCPivotJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect anchrA, cpVect anchrB);
    CCPivotJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, cpVect pivot);

    CCPhysicsVector* getAnchrA() override;
    void setAnchrA(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getAnchrB() override;
    void setAnchrB(CCPhysicsVector* anchor) override;
};

NS_CC_END

#endif
