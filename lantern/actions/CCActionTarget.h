#ifndef LANTERN_ACTIONS_CCACTIONTARGET_H
#define LANTERN_ACTIONS_CCACTIONTARGET_H

#include <cstdint>

#include "cocoa/CCWeakHandle.h"

NS_CC_BEGIN

class CCNode;

/** The node an action was started on (its original target) and whether it still runs there (its
 *  target): weak, so both read null once the node has ended. While the action manager steps a
 *  node it holds (Stepping), reads of that node come from the manager, not from the node's weak
 *  block. Main thread only. */
class CCActionTarget
{
public:
    /** The target: the original one until the action stops. */
    CCNode* get() const
    {
        return m_original.bits() == s_uSteppingBits ? s_pSteppingNode : targetFromBlock();
    }
    CCNode* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    CCNode* original() const
    {
        const bool stepped = CCWeakHandle::bitsOf(m_original.block(), true) == s_uSteppingBits;
        return stepped ? s_pSteppingNode : originalFromBlock();
    }

    /** Started on a node: it becomes the original target and the target (null: none). */
    void start(CCNode* node);
    /** A node becomes the target and the original target; null ends the target only. */
    CCActionTarget& operator=(CCNode* node);
    /** The original target; the target follows when it is set. */
    void setOriginal(CCNode* node);

    /** For the scope of an action manager's tick: the node it steps, and holds, is read from
     *  here by the actions that run on it, not from its weak block. */
    class Stepping
    {
    public:
        Stepping() : m_uSavedBits(s_uSteppingBits), m_pSavedNode(s_pSteppingNode) {}
        ~Stepping()
        {
            s_uSteppingBits = m_uSavedBits;
            s_pSteppingNode = m_pSavedNode;
        }
        Stepping(const Stepping&) = delete;
        Stepping& operator=(const Stepping&) = delete;

        /** The node stepped from now on, `held` its weak block (null: none, which no handle
         *  matches). It must stay alive until the next call or the scope's end. */
        void set(const CCWeakControl* held, CCNode* node)
        {
            s_uSteppingBits = CCWeakHandle::bitsOf(held, true);
            s_pSteppingNode = node;
        }

    private:
        std::uintptr_t m_uSavedBits;
        CCNode* m_pSavedNode;
    };

private:
    CCNode* originalFromBlock() const;
    CCNode* targetFromBlock() const;

    // The original target; its flag: the action runs there.
    CCWeakHandle m_original;
    // The stepped node's block with the running flag; 0 outside a tick (a handle of no object
    // and no flag, which reads null either way).
    static std::uintptr_t s_uSteppingBits;
    static CCNode* s_pSteppingNode;
};

NS_CC_END

#endif
