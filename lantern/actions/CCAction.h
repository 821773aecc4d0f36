#ifndef LANTERN_ACTIONS_CCACTION_H
#define LANTERN_ACTIONS_CCACTION_H

#include "actions/CCActionTarget.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCWeakHandle.h"
#include "cocoa/CCWeakRef.h"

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

    CCNode* getTarget() const { return m_pTarget.get(); }
    /** A node is the original target too from then on; null stops the target only. */
    void setTarget(CCNode* pTarget);
    CCNode* getOriginalTarget() const { return m_pTarget.original(); }
    void setOriginalTarget(CCNode* pOriginalTarget);
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

    /** Started on a node, not stopped, and still run by an action manager (itself or the
     *  outermost action it runs inside): a second target would take it from the first. */
    bool isRunning() const;
    /** Set by the action manager while it lists the action. */
    void setListed(bool listed);

protected:
    /** The action that runs another inside it calls this to start it: an inner action that runs
     *  on another node is left to it, and a copy, stored in the slot, runs here instead. */
    template <typename T>
    void startInner(T*& inner, CCNode* pTarget)
    {
        if (inner)
            inner = static_cast<T*>(startInnerAction(inner, pTarget, &isA<T>));
    }
    /** As startInner, on this action's own target. */
    template <typename T>
    void startInner(T*& inner)
    {
        if (inner)
            inner = static_cast<T*>(startInnerOnTarget(inner, &isA<T>));
    }

    // Weak: the action manager holds the node an action runs on; an action a script keeps after
    // its node ends reads null and does nothing. The original target is kept here too.
    CCActionTarget m_pTarget;
    int m_nTag;

private:
    template <typename T>
    static bool isA(CCObject* object)
    {
        return dynamic_cast<T*>(object) != nullptr;
    }
    bool takesOver(const CCAction* inner, CCNode* pTarget) const;
    /** startInner's work, out of line: returns the action started, the inner one or its copy
     *  (when `fits` the slot). */
    CCAction* startInnerAction(CCAction* inner, CCNode* pTarget, bool (*fits)(CCObject*));
    CCAction* startInnerOnTarget(CCAction* inner, bool (*fits)(CCObject*));

    CCAction* runRoot() const;

    bool m_bListed = false;
    /** The outermost action this one last started inside; null when it ran on its own. */
    CCWeakHandle m_pRunRoot;
};

NS_CC_END

#endif
