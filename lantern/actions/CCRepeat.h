#ifndef LANTERN_ACTIONS_CCREPEAT_H
#define LANTERN_ACTIONS_CCREPEAT_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Runs an action a fixed number of times. An instant action runs that many times on the
 *  repeat's second step; a count of 0 runs nothing. */
class CCRepeat : public CCActionInterval
{
public:
    CCRepeat()
        : m_uTimes(0)
        , m_uTotal(0)
        , m_fNextDt(0)
        , m_bActionInstant(false)
    {
    }

    static CCRepeat* create(CCFiniteTimeAction* pAction, unsigned int times);
    /** False (after the assertion report) for a null action. */
    bool initWithAction(CCFiniteTimeAction* pAction, unsigned int times);

    CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }
    void setInnerAction(CCFiniteTimeAction* pAction);
    unsigned int getTimes() const { return m_uTimes; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float dt) override;
    virtual bool isDone() override;
    /** Null when the inner action has no reverse. */
    virtual CCRepeat* reverse() override;

protected:
    /** The time fraction at which repetition n (from 0) ends. */
    float endOfRepetition(unsigned int n) const;
    /** Ends the current repetition; starts the next one if any is left. */
    void finishRepetition();

    unsigned int m_uTimes;
    unsigned int m_uTotal;
    float m_fNextDt;
    bool m_bActionInstant;
    CCOwnedPart<CCFiniteTimeAction> m_pInnerAction{this};
};

NS_CC_END

#endif
