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
    /** The node an action manager steps, as the handle of an action running on it reads. */
    struct SteppedNode
    {
        std::uintptr_t bits;
        CCNode* node;
    };

    /** The target: the original one until the action stops. */
    CCNode* get() const
    {
        const SteppedNode* stepped = s_pStepped;
        return m_original.bits() == stepped->bits ? stepped->node : targetFromBlock();
    }
    CCNode* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    CCNode* original() const
    {
        const SteppedNode* stepped = s_pStepped;
        return CCWeakHandle::bitsOf(m_original.block(), true) == stepped->bits ? stepped->node : originalFromBlock();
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
        Stepping() : m_pSaved(s_pStepped) {}
        ~Stepping() { s_pStepped = m_pSaved; }
        Stepping(const Stepping&) = delete;
        Stepping& operator=(const Stepping&) = delete;

        /** What set() takes for a node and its weak block. */
        static SteppedNode of(const CCWeakControl* held, CCNode* node)
        {
            return SteppedNode{CCWeakHandle::bitsOf(held, true), node};
        }
        /** The node stepped from now on (null: none). It must stay alive, and `stepped` with
         *  it, until the next call or the scope's end. */
        void set(const SteppedNode* stepped) { s_pStepped = stepped ? stepped : &s_none; }

    private:
        const SteppedNode* m_pSaved;
    };

private:
    CCNode* originalFromBlock() const;
    CCNode* targetFromBlock() const;

    // The original target; its flag: the action runs there.
    CCWeakHandle m_original;
    static const SteppedNode* s_pStepped;
    // Outside a tick: bits of no object and no flag, which a handle reads as null either way.
    static const SteppedNode s_none;
};

NS_CC_END

#endif
