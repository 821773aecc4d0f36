#ifndef LANTERN_ACTIONS_CCSCALEBY_H
#define LANTERN_ACTIONS_CCSCALEBY_H

#include "actions/CCScaleTo.h"

NS_CC_BEGIN

/** Multiplies its target's scale by factors. */
class CCScaleBy : public CCScaleTo
{
public:
    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    /** Scales by the inverse factors. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
