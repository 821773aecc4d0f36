#ifndef LANTERN_PLATFORM_CCTHREAD_H
#define LANTERN_PLATFORM_CCTHREAD_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A worker thread's per-unit-of-work pool holder. The host has no platform pool of its
 *  own, so the pool is a marker that lives until the object goes out of scope. */
class CCThread
{
public:
    CCThread() : m_pAutoreasePool(nullptr) {}
    ~CCThread();
    void createAutoreleasePool();

private:
    void* m_pAutoreasePool;
};

NS_CC_END

#endif
