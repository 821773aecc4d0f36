#ifndef LANTERN_ACTIONS_CCACTIONTWEEN_H
#define LANTERN_ACTIONS_CCACTIONTWEEN_H

#include <string>

#include "actions/CCActionInterval.h"
#include "actions/CCActionTweenDelegate.h"

NS_CC_BEGIN

/** Feeds a float running from one value to another, under a key, to a target that implements
 *  CCActionTweenDelegate. */
class CCActionTween : public CCActionInterval
{
public:
    CCActionTween() : m_fFrom(0), m_fTo(0), m_fDelta(0) {}

    static CCActionTween* create(float aDuration, const char* key, float from, float to);
    bool initWithDuration(float aDuration, const char* key, float from, float to);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    /** The target must implement CCActionTweenDelegate; otherwise the action stays inert. */
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float dt) override;
    virtual CCActionInterval* reverse() override;

protected:
    std::string m_strKey;
    float m_fFrom;
    float m_fTo;
    float m_fDelta;
};

NS_CC_END

#endif
