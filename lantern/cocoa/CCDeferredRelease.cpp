/*
 * Passes a last reference to the current autorelease pool, which releases it when it drains.
 */
#include "cocoa/CCDeferredRelease.h"

#include "cocoa/CCAutoreleasePool.h"

NS_CC_BEGIN

void CCDeferredRelease::releaseLast(CCObject* object)
{
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->addDeferred(object);
}

NS_CC_END
