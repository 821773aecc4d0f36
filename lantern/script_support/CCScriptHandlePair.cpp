/*
 * Makes listener records that come back autoreleased, so whoever keeps one must retain it.
 */
#include "script_support/CCScriptHandlePair.h"

NS_CC_BEGIN

CCScriptHandlePair* CCScriptHandlePair::create(unsigned int listenerId, int event, int listener, int tag)
{
    CCScriptHandlePair* pPair = new CCScriptHandlePair(listenerId, event, listener, tag);
    pPair->autorelease();
    return pPair;
}

NS_CC_END
