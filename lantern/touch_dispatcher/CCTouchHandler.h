#ifndef LANTERN_TOUCH_DISPATCHER_CCTOUCHHANDLER_H
#define LANTERN_TOUCH_DISPATCHER_CCTOUCHHANDLER_H

#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouchDelegate.h"

NS_CC_BEGIN

/** One registration of a touch delegate with the dispatcher; keeps the delegate's object alive. */
class CCTouchHandler : public CCObject
{
public:
    CCTouchHandler() : m_pDelegate(nullptr), m_nPriority(0) {}
    virtual ~CCTouchHandler();

    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

    CCTouchDelegate* getDelegate() { return m_pDelegate; }
    int getPriority() { return m_nPriority; }
    void setPriority(int nPriority) { m_nPriority = nPriority; }

protected:
    CCTouchDelegate* m_pDelegate;  // owning
    int m_nPriority;
};

NS_CC_END

#endif
