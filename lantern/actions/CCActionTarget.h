#ifndef LANTERN_ACTIONS_CCACTIONTARGET_H
#define LANTERN_ACTIONS_CCACTIONTARGET_H

#include <cstdint>

#include "base_nodes/CCNode.h"
#include "cocoa/CCWeakHandle.h"

NS_CC_BEGIN

/** The node an action was started on (its original target) and whether it still runs there (its
 *  target): weak, so both read null once the node has ended. While the action manager steps a
 *  node it holds (Stepping), reads of that node come from the manager, not from the node's weak
 *  block. Main thread only. */
class CCActionTarget
{
public:
    /** The node an action manager steps: the bits the handle of an action running on it reads,
     *  and the node (as the object the manager keys its entry by). */
    struct SteppedNode
    {
        std::uintptr_t bits;
        CCObject* object;  // weak: the node the manager is stepping, for that step
    };

    /** The target: the original one until the action stops. */
    CCNode* get() const
    {
        const std::uintptr_t bits = m_original.bits();
        const SteppedNode* stepped = s_pStepped;
        if (__builtin_expect(bits == stepped->bits, 1))
            return static_cast<CCNode*>(stepped->object);
        return (bits & CCWeakHandle::kFlag) ? static_cast<CCNode*>(m_original.get()) : nullptr;
    }
    CCNode* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    CCNode* original() const
    {
        const SteppedNode* stepped = s_pStepped;
        if (__builtin_expect((m_original.bits() | CCWeakHandle::kFlag) == stepped->bits, 1))
            return static_cast<CCNode*>(stepped->object);
        return static_cast<CCNode*>(m_original.get());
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
    // The original target; its flag: the action runs there.
    CCWeakHandle m_original;
    static const SteppedNode* s_pStepped;
    // Outside a tick: bits of no object and no flag, which a handle reads as null either way.
    static const SteppedNode s_none;
};

NS_CC_END

#endif
