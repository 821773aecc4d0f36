#ifndef LANTERN_SCRIPT_SUPPORT_CCSCRIPTEVENTDISPATCHER_H
#define LANTERN_SCRIPT_SUPPORT_CCSCRIPTEVENTDISPATCHER_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCArray;

// Listener kinds.
static const int NODE_EVENT = 0;
static const int NODE_ENTER_FRAME_EVENT = 1;
static const int NODE_TOUCH_EVENT = 2;
static const int NODE_TOUCH_CAPTURE_EVENT = 3;
static const int MENU_ITEM_CLICKED_EVENT = 4;
static const int ACCELERATE_EVENT = 5;
static const int KEYPAD_EVENT = 6;

// Touch modes of a node.
static const int kCCTouchesAllAtOnce = 0;
static const int kCCTouchesOneByOne = 1;

/** Gives an object a list of script listeners (CCScriptHandlePair records). */
class CCScriptEventDispatcher : public CCObject
{
public:
    CCScriptEventDispatcher();
    virtual ~CCScriptEventDispatcher();

    /** Returns the new listener id (process-wide, from 1). Duplicates are not checked. */
    int addScriptEventListener(int event, int listener, int tag = 0);
    void removeScriptEventListener(unsigned int listenerId);
    void removeScriptEventListenersByEvent(int event);
    void removeScriptEventListenersByTag(int tag);
    void removeAllScriptEventListeners();
    /** The records (removed ones included); null before the first listener. */
    CCArray* getAllScriptEventListeners() const { return m_scriptEventListeners; }

protected:
    CCArray* m_scriptEventListeners;  // owning

    static int s_nextScriptEventHandleIndex;
};

NS_CC_END

#endif
