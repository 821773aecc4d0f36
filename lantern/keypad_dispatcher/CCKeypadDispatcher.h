#ifndef LANTERN_KEYPAD_DISPATCHER_CCKEYPADDISPATCHER_H
#define LANTERN_KEYPAD_DISPATCHER_CCKEYPADDISPATCHER_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCKeypadDelegate;
struct _ccCArray;

typedef enum
{
    kTypeBackClicked = 1,
    kTypeMenuClicked,
} ccKeypadMSGType;

/** Delivers back and menu key presses to every registered delegate in order of addition.
 *  Changes asked for during a dispatch wait for its end (removals first). */
class CCKeypadDispatcher : public CCObject
{
public:
    CCKeypadDispatcher();
    virtual ~CCKeypadDispatcher();

    void addDelegate(CCKeypadDelegate* pDelegate);
    void removeDelegate(CCKeypadDelegate* pDelegate);
    void forceAddDelegate(CCKeypadDelegate* pDelegate);
    void forceRemoveDelegate(CCKeypadDelegate* pDelegate);

    /** Always true. */
    bool dispatchKeypadMSG(ccKeypadMSGType nMsgType);

    CCArray* getDelegates() { return m_pDelegates; }

private:
    /** Makes the changes asked for during a dispatch, removals first. */
    void applyPendingChanges();

protected:
    CCOwned<CCArray> m_pDelegates{this};
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    struct _ccCArray* m_pHandlersToAdd;
    struct _ccCArray* m_pHandlersToRemove;
};

NS_CC_END

#endif
