#ifndef LANTERN_ACTIONS_CCSKEWBY_H
#define LANTERN_ACTIONS_CCSKEWBY_H

#include "actions/CCSkewTo.h"

NS_CC_BEGIN

/** Skews its target by angles (degrees) from its skew at start. */
class CCSkewBy : public CCSkewTo
{
public:
    /** Null when the init fails. */
    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual CCActionInterval* reverse() override;
    virtual bool initWithDuration(float t, float sx, float sy) override;
};

NS_CC_END

#endif
