#ifndef LANTERN_ACTIONS_CCEASEELASTICOUT_H
#define LANTERN_ACTIONS_CCEASEELASTICOUT_H

#include "actions/CCEaseElastic.h"

NS_CC_BEGIN

/** Elastic end: swings around 1 before settling; t itself at 0 and 1. */
class CCEaseElasticOut : public CCEaseElastic
{
public:
    /** Null when the init fails. */
    static CCEaseElasticOut* create(CCActionInterval* pAction);
    static CCEaseElasticOut* create(CCActionInterval* pAction, float fPeriod);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
