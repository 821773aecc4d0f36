#ifndef LANTERN_ACTIONS_CCACTIONMANAGER_H
#define LANTERN_ACTIONS_CCACTIONMANAGER_H

#include "actions/CCAction.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCSet;
struct _hashElement;

/** Holds the running actions of every target and steps them once per frame. Main thread only. */
class CCActionManager : public CCObject
{
public:
    CCActionManager();
    virtual ~CCActionManager();

    /** Starts the action on the target at once; paused applies only to a new target entry. */
    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    /** The removed actions are not stopped. */
    void removeAllActionsFromTarget(CCObject* pTarget);
    void removeAction(CCAction* pAction);
    void removeActionByTag(unsigned int tag, CCObject* pTarget);
    CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    /** Pauses every running target; returns those it paused (autoreleased). */
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    virtual void update(float dt) override;

protected:
    void removeActionAtIndex(unsigned int uIndex, _hashElement* pElement);
    /** Removes an action the tick found done in the entry it steps. */
    void removeDoneAction(CCAction* pAction, _hashElement* pElement);
    void deleteHashElement(_hashElement* pElement);
    void actionAllocWithHashElement(_hashElement* pElement);
    /** Ends the tick's pass over the current target: gives back the last reference of an
     *  action removed while it stepped and deletes the target's entry when it has none left. */
    void finishCurrentTarget();

    _hashElement* m_pTargets;
    // The tick's pass over one target: its entry, the action it steps and that action's index.
    _hashElement* m_pCurrentTarget;
    CCAction* m_pCurrentAction = nullptr;  // weak: the action being stepped (retained if removed)
    unsigned int m_uActionIndex = 0;
    // The current action was removed while it stepped (the pass holds it until it ends).
    bool m_bCurrentActionSalvaged = false;
    bool m_bCurrentTargetSalvaged;
    /** An update is under way: an action that calls update again is refused. */
    bool m_bUpdating = false;
};

NS_CC_END

#endif
