#ifndef LANTERN_ACTIONS_CCSEQUENCE_H
#define LANTERN_ACTIONS_CCSEQUENCE_H

#include <cstdarg>

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

class CCArray;

/** Runs two actions one after the other; longer lists nest from the left. */
class CCSequence : public CCActionInterval
{
public:
    CCSequence()
        : m_split(0)
        , m_last(-1)
    {
    }

    /** A null-terminated list; null when the first is null. One action is paired with an
     *  ExtraAction. */
    static CCSequence* create(CCFiniteTimeAction* pAction1, ...) __attribute__((sentinel));
    static CCSequence* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
    /** Null for a null or empty array. */
    static CCSequence* create(CCArray* arrayOfActions);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

    /** False (after the assertion report) when either action is null. */
    bool initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float t) override;
    /** Null when either child has no reverse. */
    virtual CCActionInterval* reverse() override;

protected:
    /** Starts the child at the index; out of line, so the step keeps its registers. */
    void startChild(int index);

    CCOwnedPart<CCFiniteTimeAction> m_pActions[2]{CCOwnedPart<CCFiniteTimeAction>{this},
                                                  CCOwnedPart<CCFiniteTimeAction>{this}};
    float m_split;
    int m_last;
};

NS_CC_END

#endif
