#ifndef LANTERN_ACTIONS_AMPLITUDEWRAPPER_H
#define LANTERN_ACTIONS_AMPLITUDEWRAPPER_H

#include "actions/ActionHelpers.h"
#include "actions/CCActionInterval.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

/** What the amplitude ramps share: a rate (the ramp's exponent, 1.0), an inner effect with an
 *  amplitude, driven over the wrapper's own duration. T is the wrapper class. */
template <typename T>
class AmplitudeWrapper : public CCActionInterval
{
public:
    AmplitudeWrapper()
        : m_fRate(1.0f)
    {
    }

    /** Null when the action is not an interval action or the duration is refused. */
    static T* create(CCAction* pAction, float duration)
    {
        return ccCreateIfInit<T>([&](T* p) { return p->initWithAction(pAction, duration); });
    }

    bool initWithAction(CCAction* pAction, float duration)
    {
        CCActionInterval* pInterval = dynamic_cast<CCActionInterval*>(pAction);
        if (!pInterval)
        {
            CCLog("amplitude wrapper: the inner action must be an interval action");
            return false;
        }
        if (!CCActionInterval::initWithDuration(duration))
        {
            return false;
        }
        m_fRate = 1.0f;
        m_pOther.setAtInit(pInterval);
        return true;
    }

    float getRate() const { return m_fRate; }
    CCActionInterval* getInnerAction() const { return m_pOther; }

    /** A wrapper of the same class around a copy of the inner action. */
    virtual CCObject* copyWithZone(CCZone* pZone) override
    {
        ActionCopy<T> copy(pZone);
        CCActionInterval::copyWithZone(copy.zone());
        copy->initWithAction(static_cast<CCAction*>(m_pOther->copy()->autorelease()), m_fDuration);
        return copy.get();
    }

    /** Starts the wrapper, then the inner action on the same target. */
    virtual void startWithTarget(CCNode* pTarget) override
    {
        CCActionInterval::startWithTarget(pTarget);
        this->startInner(m_pOther, pTarget);
    }

    /** Stops the inner action, then the wrapper. */
    virtual void stop() override
    {
        m_pOther->stop();
        CCActionInterval::stop();
    }

    /** A wrapper of the same class around the inner action's reverse, over this duration. */
    virtual CCActionInterval* reverse() override { return T::create(m_pOther->reverse(), m_fDuration); }

protected:
    /** Sets the inner action's amplitude rate, then updates it at the wrapper's time. */
    void drive(float amplitudeRate, float time)
    {
        m_pOther->setAmplitudeRate(amplitudeRate);
        m_pOther->update(time);
    }

    float m_fRate;
    CCOwnedPart<CCActionInterval> m_pOther{this};
};

NS_CC_END

#endif
