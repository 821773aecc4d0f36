#ifndef LANTERN_ACTIONS_CCACTIONTARGET_H
#define LANTERN_ACTIONS_CCACTIONTARGET_H

#include "cocoa/CCWeakRef.h"

NS_CC_BEGIN

class CCNode;

/** The node an action was started on (its original target) and whether it still runs there (its
 *  target): weak, so both read null once the node has ended. While the action manager steps a
 *  node it holds (Stepping), reads of that node skip the weak block. Main thread only. */
class CCActionTarget
{
public:
    /** The target: the original one until the action stops. */
    CCNode* get() const { return m_bRunning ? m_original.getHeld(s_pStepping) : nullptr; }
    CCNode* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    CCNode* original() const { return m_original.get(); }

    /** A node becomes the target and the original target; null ends the target only. */
    CCActionTarget& operator=(CCNode* node);
    /** The original target; the target follows when it is set. */
    void setOriginal(CCNode* node);

    /** Marks the node the action manager steps, and holds, for a scope. */
    class Stepping
    {
    public:
        explicit Stepping(const CCWeakControl* held) : m_pSaved(s_pStepping) { s_pStepping = held; }
        ~Stepping() { s_pStepping = m_pSaved; }
        Stepping(const Stepping&) = delete;
        Stepping& operator=(const Stepping&) = delete;

    private:
        const CCWeakControl* m_pSaved;
    };

private:
    CCWeakRef<CCNode> m_original;
    bool m_bRunning = false;
    static const CCWeakControl* s_pStepping;
};

NS_CC_END

#endif
