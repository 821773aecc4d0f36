#ifndef LANTERN_COCOA_CCRELEASEQUEUE_H
#define LANTERN_COCOA_CCRELEASEQUEUE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCObject;

/** How a container releases what it holds when it ends. A release that would end an object
 *  while another container's contents are being released further up the stack waits in a list
 *  that the outermost release empties in a loop: a chain of nested arrays, dictionaries or sets
 *  (as deep as a script likes) ends without one destructor frame per level. */
class CCReleaseQueue
{
public:
    static void release(CCObject* object);
};

NS_CC_END

#endif
