#ifndef LANTERN_ACTIONS_CCACTIONEASE_H
#define LANTERN_ACTIONS_CCACTIONEASE_H

#include "actions/ActionHelpers.h"
#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Plays an inner interval action with its time remapped through a curve (this class: the
 *  identity). The curve's value may leave [0, 1]; the inner action gets it unclamped. */
class CCActionEase : public CCActionInterval
{
public:
    CCActionEase() {}

    /** Null when the init fails. */
    static CCActionEase* create(CCActionInterval* pAction);
    /** Takes the inner action's duration; false (after the assertion report) for a null action. */
    bool initWithAction(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float time) override;
    /** Null when the inner action has no reverse. */
    virtual CCActionInterval* reverse() override;
    virtual CCActionInterval* getInnerAction();

protected:
    /** A new T around the action, initialised with the extra arguments; autoreleased, or null
     *  when its init fails. */
    template <typename T, typename... Args>
    static T* createEase(CCActionInterval* pAction, Args... args)
    {
        return ccCreateIfInit<T>([&](T* pEase) { return pEase->initWithAction(pAction, args...); });
    }

    /** The copy protocol for an ease of class T: tag and duration, then a copy of the inner
     *  action and the extra arguments. */
    template <typename T, typename... Args>
    CCObject* copyEase(CCZone* pZone, Args... args)
    {
        ActionCopy<T> copy(pZone);
        CCActionInterval::copyWithZone(copy.zone());
        copy->initWithAction(static_cast<CCActionInterval*>(m_pInner->copy()->autorelease()), args...);
        return copy.get();
    }

    CCOwnedPart<CCActionInterval> m_pInner{this};
};

NS_CC_END

#endif
