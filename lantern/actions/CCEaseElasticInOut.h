#ifndef LANTERN_ACTIONS_CCEASEELASTICINOUT_H
#define LANTERN_ACTIONS_CCEASEELASTICINOUT_H

#include "actions/CCEaseElastic.h"

NS_CC_BEGIN

/** Elastic start and end; a period of 0 becomes 0.3 x 1.5 at the first update inside (0, 1). */
class CCEaseElasticInOut : public CCEaseElastic
{
public:
    /** Null when the init fails. */
    static CCEaseElasticInOut* create(CCActionInterval* pAction);
    static CCEaseElasticInOut* create(CCActionInterval* pAction, float fPeriod);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
