#ifndef LANTERN_COCOA_CCWEAKHANDLE_H
#define LANTERN_COCOA_CCWEAKHANDLE_H

#include <cstdint>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A weak reference in one word: the object's shared block (CCWeakControl), which get() reads,
 *  and one bit its holder keeps for itself (an action's target uses it). CCWeakRef<T> is its
 *  typed face. It keeps nothing alive. Main thread only, as CCWeakRef. */
class CCWeakHandle
{
public:
    CCWeakHandle() = default;
    CCWeakHandle(const CCWeakHandle& other) : m_uBits(other.m_uBits)
    {
        if (CCWeakControl* control = block())
            ++control->count;
    }
    CCWeakHandle& operator=(const CCWeakHandle& other)
    {
        if (this != &other)
        {
            set(other.get());
            setFlag(other.flag());
        }
        return *this;
    }
    ~CCWeakHandle() { drop(); }

    /** The object, or null when none was given or it has ended. */
    CCObject* get() const
    {
        const CCWeakControl* control = block();
        return control ? control->object : nullptr;
    }
    /** get() for a holder that never sets the flag (CCWeakRef): no mask on the read. Its bits
     *  are 0 or a block's address, which is above the flag's bit; the test says so to the
     *  compiler, which otherwise sees a read at address kFlag. */
    CCObject* getUnflagged() const
    {
        return m_uBits > kFlag ? reinterpret_cast<const CCWeakControl*>(m_uBits)->object : nullptr;
    }
    /** The object's shared block, or null. */
    CCWeakControl* block() const { return reinterpret_cast<CCWeakControl*>(m_uBits & ~kFlag); }
    /** The block and the flag as one word: equal for two handles of one object and flag. */
    std::uintptr_t bits() const { return m_uBits; }
    /** What bits() reads for a handle to the object of `control` with `flag`. */
    static std::uintptr_t bitsOf(const CCWeakControl* control, bool flag)
    {
        return reinterpret_cast<std::uintptr_t>(control) | (flag ? kFlag : 0);
    }

    /** Refers to the object (null: to none); the flag stays. */
    void set(CCObject* object)
    {
        if (object && object == get())
            return;  // the same live object: nothing to count again
        CCWeakControl* control = object ? object->ensureWeakControl() : nullptr;
        if (control)
            ++control->count;
        drop();
        m_uBits = reinterpret_cast<std::uintptr_t>(control) | (m_uBits & kFlag);
    }
    void reset() { set(nullptr); }

    bool flag() const { return (m_uBits & kFlag) != 0; }
    void setFlag(bool on) { m_uBits = on ? (m_uBits | kFlag) : (m_uBits & ~kFlag); }

    /** The flag's bit in bits(). */
    static constexpr std::uintptr_t kFlag = 1;

private:
    static_assert(alignof(CCWeakControl) > kFlag, "the flag lives in the block pointer's low bit");

    void drop()
    {
        CCWeakControl* control = block();
        if (control && --control->count == 0)
            freeBlock(control);
        m_uBits &= kFlag;
    }
    // Out of line (the block's delete is a call anyway): inlined where two handles of one block
    // end, the compiler cannot see that the first drop leaves a count for the second, and warns
    // of a use after free.
    __attribute__((noinline)) static void freeBlock(CCWeakControl* control) { delete control; }

    std::uintptr_t m_uBits = 0;
};

NS_CC_END

#endif
