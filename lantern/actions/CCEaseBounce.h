#ifndef LANTERN_ACTIONS_CCEASEBOUNCE_H
#define LANTERN_ACTIONS_CCEASEBOUNCE_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** The bounce family's base: holds the bounce curve; itself it applies no curve. */
class CCEaseBounce : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseBounce* create(CCActionInterval* pAction);

    /** Four parabolic arcs reaching 1 at 1/2.75, 2/2.75, 2.5/2.75 and 1. */
    static float bounceTime(float time);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
