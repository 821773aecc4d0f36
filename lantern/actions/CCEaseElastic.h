#ifndef LANTERN_ACTIONS_CCEASEELASTIC_H
#define LANTERN_ACTIONS_CCEASEELASTIC_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** An ease with a period (0.3 when not given); itself it applies no curve. */
class CCEaseElastic : public CCActionEase
{
public:
    CCEaseElastic() : m_fPeriod(0.3f) {}

    /** Null when the init fails. */
    static CCEaseElastic* create(CCActionInterval* pAction);
    static CCEaseElastic* create(CCActionInterval* pAction, float fPeriod);
    bool initWithAction(CCActionInterval* pAction, float fPeriod = 0.3f);

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    /** Not defined for the family base: an assertion report and null. */
    virtual CCActionInterval* reverse() override;

protected:
    float m_fPeriod;
};

NS_CC_END

#endif
