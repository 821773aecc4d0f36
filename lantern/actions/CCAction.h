#ifndef LANTERN_ACTIONS_CCACTION_H
#define LANTERN_ACTIONS_CCACTION_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;

/** Tag of an action that has none. */
static const int kCCActionTagInvalid = -1;

/** Root of the actions: changes one node over time, stepped by the action manager. */
class CCAction : public CCObject
{
public:
    CCAction();
    virtual ~CCAction();

    virtual CCObject* copyWithZone(CCZone* pZone) override;

    /** Time fraction 0..1; the base only logs. */
    virtual void update(float time) override;
    virtual bool isDone();
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    /** Delta time in seconds; the base only logs. */
    virtual void step(float dt);

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* pTarget) { m_pTarget = pTarget; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    CCNode* m_pOriginalTarget;
    CCNode* m_pTarget;
    int m_nTag;

private:
    /** Referenced from start to stop: an action removed unstopped, which a script may still
     *  step, never reaches a freed node. */
    CCNode* m_pHeldTarget = nullptr;
    void holdTarget(CCNode* node);
};

NS_CC_END

#endif
