#ifndef LANTERN_ACTIONS_CCEASERATEACTION_H
#define LANTERN_ACTIONS_CCEASERATEACTION_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** An ease with a rate; itself it applies no curve. */
class CCEaseRateAction : public CCActionEase
{
public:
    CCEaseRateAction() : m_fRate(0) {}

    /** Null when the init fails. */
    static CCEaseRateAction* create(CCActionInterval* pAction, float fRate);
    bool initWithAction(CCActionInterval* pAction, float fRate);

    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    /** Rate 1 / rate. */
    virtual CCActionInterval* reverse() override;

protected:
    float m_fRate;
};

NS_CC_END

#endif
