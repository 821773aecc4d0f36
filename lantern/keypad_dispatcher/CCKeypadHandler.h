/*
 * Wraps a keypad delegate in a CCObject so that it can be stored in a CCArray. Handlers come from
 * handlerWithDelegate, which runs initWithDelegate; before that, getDelegate returns null.
 */
#ifndef LANTERN_KEYPAD_DISPATCHER_CCKEYPADHANDLER_H
#define LANTERN_KEYPAD_DISPATCHER_CCKEYPADHANDLER_H

#include "cocoa/CCObject.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"

NS_CC_BEGIN

/** One registration of a keypad delegate; keeps the delegate's object alive. */
class CCKeypadHandler : public CCObject
{
public:
    CCKeypadHandler() : m_pDelegate(nullptr) {}
    virtual ~CCKeypadHandler();

    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* pDelegate);
    virtual bool initWithDelegate(CCKeypadDelegate* pDelegate);

    CCKeypadDelegate* getDelegate() { return m_pDelegate; }

protected:
    CCKeypadDelegate* m_pDelegate;  // owning
};

NS_CC_END

#endif
