#ifndef LANTERN_ACTIONS_CCACTION_H
#define LANTERN_ACTIONS_CCACTION_H

#include "actions/CCActionTarget.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCWeakHandle.h"
#include "cocoa/CCWeakRef.h"

NS_CC_BEGIN

class CCNode;

/** Tag of an action that has none. */
static const int kCCActionTagInvalid = -1;

/** How many levels deep actions may hold one another (a sequence of a sequence, as a long array
 *  folds into one level per action; a repeat of a repeat): every walk of a composite (update,
 *  stop, start, copy, reverse, its end) recurses once a level, and so many levels leave most of
 *  the stack free. A composite past it is refused with a log line naming it. */
static const unsigned int kCCActionMaxNesting = 10000;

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
    /** Levels of composites down to the deepest action inside this one: 0 for one that holds
     *  none. */
    unsigned int getNesting() const { return m_uNesting; }
    bool isListed() const { return m_bListed; }

protected:
    /** The action that runs another inside it calls this to start it: an inner action that runs
     *  on another node is left to it, and a copy, stored in the slot, runs here instead. */
    template <typename T, bool Part> void startInner(CCOwned<T, Part>& inner, CCNode* pTarget)
    {
        if (inner)
            startInnerAction(inner, pTarget, &adopt<T, Part>, &inner);
    }
    /** As startInner, on this action's own target. */
    template <typename T, bool Part> void startInner(CCOwned<T, Part>& inner)
    {
        if (inner)
            startInnerOnTarget(inner, &adopt<T, Part>, &inner);
    }
    /** A composite's nesting over its inner actions (null: none), set from their deepest; false,
     *  after the log line, past kCCActionMaxNesting. */
    bool nestOver(const CCAction* inner, const CCAction* other = nullptr)
    {
        unsigned int deepest = inner ? inner->m_uNesting : 0;
        if (other && other->m_uNesting > deepest)
            deepest = other->m_uNesting;
        if (deepest >= kCCActionMaxNesting)
            return refuseNesting();
        m_uNesting = static_cast<unsigned short>(deepest + 1);
        return true;
    }
    /** The outermost action this one runs inside, or itself: what a call out to a script holds,
     *  so that a callback which stops it or its node frees nothing under the step. */
    CCAction* outermost();

    // Weak: the action manager holds the node an action runs on; an action a script keeps after
    // its node ends reads null and does nothing. The original target is kept here too.
    CCActionTarget m_pTarget;
    int m_nTag;

private:
    /** Keeps the copy in the slot, in place of the action it held, when it is a T: the copy is
     *  new, so no walk (the caller still holds the copy's own reference). */
    template <typename T, bool Part> static bool adopt(CCObject* copy, void* slot)
    {
        T* typed = dynamic_cast<T*>(copy);
        if (typed)
            static_cast<CCOwned<T, Part>*>(slot)->setAtInit(typed);
        return typed != nullptr;
    }
    bool takesOver(const CCAction* inner, CCNode* pTarget) const;
    /** startInner's work, out of line. A copy is in the slot, with the slot's reference, before
     *  it starts: a start that raises leaves the slot owning what it holds. */
    void startInnerAction(CCAction* inner, CCNode* pTarget, bool (*adopt)(CCObject*, void*), void* slot);
    /** The same on this action's own target, read out of line: the steps that start inner
     *  actions stay small. */
    void startInnerOnTarget(CCAction* inner, bool (*adopt)(CCObject*, void*), void* slot);

    CCAction* runRoot() const;
    /** nestOver's refusal: the log line, and false; out of line, as the rare path. */
    static bool refuseNesting();

    bool m_bListed = false;
    unsigned short m_uNesting = 0;
    /** The outermost action this one last started inside; null when it ran on its own. */
    CCWeakHandle m_pRunRoot;
};

NS_CC_END

#endif
