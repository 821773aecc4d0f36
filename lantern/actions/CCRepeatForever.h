#ifndef LANTERN_ACTIONS_CCREPEATFOREVER_H
#define LANTERN_ACTIONS_CCREPEATFOREVER_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Runs an interval action again and again; never done, it ends only when removed. */
class CCRepeatForever : public CCActionInterval
{
public:
    CCRepeatForever() {}

    static CCRepeatForever* create(CCActionInterval* pAction);
    /** False (after the assertion report) for a null action. */
    bool initWithAction(CCActionInterval* pAction);

    CCActionInterval* getInnerAction() const { return m_pInnerAction; }
    void setInnerAction(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    /** Carries the time that overshot the end of a round into the next one. */
    virtual void step(float dt) override;
    /** Stops the inner action, then this one. */
    virtual void stop() override;
    virtual bool isDone() override;
    /** Null when the inner action has no reverse. */
    virtual CCRepeatForever* reverse() override;

protected:
    CCOwnedPart<CCActionInterval> m_pInnerAction{this};
};

NS_CC_END

#endif
