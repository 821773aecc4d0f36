/*
 * Declares an instant action whose whole effect lies in update and whose reverse is an action of
 * another type.
 */
#ifndef LANTERN_ACTIONS_CCHIDE_H
#define LANTERN_ACTIONS_CCHIDE_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Hides its target. */
class CCHide : public CCActionInstant
{
public:
    static CCHide* create();

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCFiniteTimeAction* reverse() override;
};

NS_CC_END

#endif
