#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCGROOVEJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCGROOVEJOINT_H

#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

/** The accessors of a groove joint's groove. No body operation makes one. */
class CCGrooveJoint : public CCJoint
{
public:
    CCPhysicsVector* getGrooveA();
    CCPhysicsVector* getGrooveB();
    void setGrooveA(CCPhysicsVector* groove);
    void setGrooveB(CCPhysicsVector* groove);
};

NS_CC_END

#endif
