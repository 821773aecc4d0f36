#ifndef LANTERN_ACTIONS_CCEASEELASTICIN_H
#define LANTERN_ACTIONS_CCEASEELASTICIN_H

#include "actions/CCEaseElastic.h"

NS_CC_BEGIN

/** Elastic start: swings below 0 before leaving; t itself at 0 and 1. */
class CCEaseElasticIn : public CCEaseElastic
{
public:
    /** Null when the init fails. */
    static CCEaseElasticIn* create(CCActionInterval* pAction);
    static CCEaseElasticIn* create(CCActionInterval* pAction, float fPeriod);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
