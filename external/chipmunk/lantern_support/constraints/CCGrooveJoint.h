#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCGROOVEJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCGROOVEJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** The accessors of a groove joint's groove. No body operation makes one. The groove lies on
 *  body A, so body A has no anchor of its own: its anchor reads (0, 0) and ignores writes;
 *  anchor B is the point of body B that slides along the groove. */
class CCGrooveJoint : public CCJoint
{
public:
    CCPhysicsVector* getAnchrA() override;
    void setAnchrA(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getAnchrB() override;
    void setAnchrB(CCPhysicsVector* anchor) override;
    CCPhysicsVector* getGrooveA();
    CCPhysicsVector* getGrooveB();
    void setGrooveA(CCPhysicsVector* groove);
    void setGrooveB(CCPhysicsVector* groove);
};

NS_CC_END

#endif
