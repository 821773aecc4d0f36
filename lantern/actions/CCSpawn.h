#ifndef LANTERN_ACTIONS_CCSPAWN_H
#define LANTERN_ACTIONS_CCSPAWN_H

#include <cstdarg>

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

class CCArray;

/** Runs two actions at the same time; the shorter is padded with a delay. */
class CCSpawn : public CCActionInterval
{
public:
    CCSpawn() {}

    /** A null-terminated list; null when the first is null. */
    static CCSpawn* create(CCFiniteTimeAction* pAction1, ...) __attribute__((sentinel));
    static CCSpawn* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
    /** Null for a null or empty array. */
    static CCSpawn* create(CCArray* arrayOfActions);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

    /** False (after the assertion report) when either action is null. */
    bool initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float t) override;
    /** Null when either child has no reverse. */
    virtual CCActionInterval* reverse() override;

protected:
    CCOwnedPart<CCFiniteTimeAction> m_pOne{this};
    CCOwnedPart<CCFiniteTimeAction> m_pTwo{this};
};

NS_CC_END

#endif
