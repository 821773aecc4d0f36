#ifndef LANTERN_COCOA_CCOBJECTHOLD_H
#define LANTERN_COCOA_CCOBJECTHOLD_H

#include "cocoa/CCDeferredRelease.h"

NS_CC_BEGIN

/** Holds a reference to an object for one call out (to a script, a listener) or one walk, never
 *  longer: the caller keeps what it works on alive though the callee lets go of it. Its last
 *  reference goes with the frame's autorelease pool, not at once: when the hold is the last one
 *  at its end, the code up the stack (the caller of a callback) may still use the object until
 *  the pool drains. Null, or an object being destroyed, holds nothing. */
class CCObjectHold
{
public:
    explicit CCObjectHold(CCObject* object) : m_pObject(object && object->retainCount() > 0 ? object : nullptr)
    {
        if (m_pObject)
        {
            m_pObject->retain();
        }
    }
    ~CCObjectHold()
    {
        if (m_pObject)
        {
            CCDeferredRelease::release(m_pObject);
        }
    }
    CCObjectHold(const CCObjectHold&) = delete;
    CCObjectHold& operator=(const CCObjectHold&) = delete;

private:
    CCObject* m_pObject;  // owning
};

NS_CC_END

#endif
