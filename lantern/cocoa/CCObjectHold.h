#ifndef LANTERN_COCOA_CCOBJECTHOLD_H
#define LANTERN_COCOA_CCOBJECTHOLD_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** Holds a reference to an object for a scope: code that calls out (to a script, a listener)
 *  keeps what it works on alive though the callee lets go of it. When the hold is the last
 *  reference at the end, the object goes when the frame's autorelease pool drains, not at once:
 *  the code up the stack (the caller of a callback) may still use it. Null, or an object being
 *  destroyed, holds nothing. */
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
        if (!m_pObject)
        {
            return;
        }
        if (m_pObject->isSingleReference())
        {
            m_pObject->autorelease();
        }
        else
        {
            m_pObject->release();
        }
    }
    CCObjectHold(const CCObjectHold&) = delete;
    CCObjectHold& operator=(const CCObjectHold&) = delete;

private:
    CCObject* m_pObject;
};

NS_CC_END

#endif
