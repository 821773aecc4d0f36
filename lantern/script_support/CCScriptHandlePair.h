#ifndef LANTERN_SCRIPT_SUPPORT_CCSCRIPTHANDLEPAIR_H
#define LANTERN_SCRIPT_SUPPORT_CCSCRIPTHANDLEPAIR_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** One script listener: a handler id tied to an event kind and a tag. */
class CCScriptHandlePair : public CCObject
{
public:
    static CCScriptHandlePair* create(unsigned int listenerId, int event, int listener, int tag);

    CCScriptHandlePair(unsigned int listenerId_, int event_, int listener_, int tag_)
        : listenerId(listenerId_), event(event_), listener(listener_), tag(tag_), enabled(true), removed(false)
    {
    }

    unsigned int listenerId;
    int event;
    /** Handler id, owned until the record is marked removed. */
    int listener;
    int tag;
    /** Cleared and set again by the script engine only. */
    bool enabled;
    /** Removed records stay in the list; the script engine skips them. */
    bool removed;
};

NS_CC_END

#endif
