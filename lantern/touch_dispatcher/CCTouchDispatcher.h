#ifndef LANTERN_TOUCH_DISPATCHER_CCTOUCHDISPATCHER_H
#define LANTERN_TOUCH_DISPATCHER_CCTOUCHDISPATCHER_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "touch_dispatcher/EGLTouchDelegate.h"

NS_CC_BEGIN

class CCArray;
class CCTouchDelegate;
class CCTouchHandler;
struct _ccCArray;

/** Touch phases of a dispatch. */
enum
{
    CCTOUCHBEGAN = 0,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,
    ccTouchMax,
};

/** Hands each event's touches to the targeted delegates one touch at a time, then the rest of
 *  the set to the standard delegates. Changes asked for during a dispatch wait for its end. */
class CCTouchDispatcher : public CCObject, public EGLTouchDelegate
{
public:
    CCTouchDispatcher();
    virtual ~CCTouchDispatcher();

    bool init();

    bool isDispatchEvents() { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    /** The priority is not used: every handler gets 0 and the newest is served first. */
    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();

    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);

    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

    CCTouchHandler* findHandler(CCArray* pArray, CCTouchDelegate* pDelegate);

    CCArray* getTargetedHandlers() { return m_pTargetedHandlers; }
    CCArray* getStandardHandlers() { return m_pStandardHandlers; }

protected:
    void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
    void addHandler(CCTouchHandler* pHandler, CCArray* pList);
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceRemoveAllDelegates();

    CCOwned<CCArray> m_pTargetedHandlers{this};
    CCOwned<CCArray> m_pStandardHandlers{this};
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    CCOwned<CCArray> m_pHandlersToAdd{this};
    struct _ccCArray* m_pHandlersToRemove;
    bool m_bToQuit;
    bool m_bDispatchEvents;
};

NS_CC_END

#endif
