#ifndef LANTERN_COCOA_CCAUTORELEASEPOOL_H
#define LANTERN_COCOA_CCAUTORELEASEPOOL_H

#include <vector>

#include "cocoa/CCObject.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

class CCArray;

/** Holds one reference per pending autorelease until the next drain, and the references given to
 *  it with addDeferred. */
class CCAutoreleasePool : public CCObject
{
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool();

    void addObject(CCObject* pObject);
    /** Drops every entry of the object without releasing it (the object is dying). */
    void removeObject(CCObject* pObject);
    /** Takes over the caller's reference, released at the drain (CCDeferredRelease). One given
     *  while the pool drains is released in that drain, after what the drain has released: a
     *  chain of such releases ends whole at the frame's end. */
    void addDeferred(CCObject* pObject);
    void clear();

    /** Entries pending now (tests and statistics). */
    unsigned int pendingCount() const;

private:
    void releaseDeferred();

    CCArray* m_pManagedObjectArray;  // owning
    /** The storage of the last drain, empty, swapped in at the next one so draining allocates nothing. */
    ccArray* m_pSpareStorage = nullptr;
    std::vector<CCObject*> m_deferred;  // owning: one reference each
    std::vector<CCObject*> m_releasing;  // owning: the deferred references being released
};

/** The process-wide stack of pools; the top pool is the current one. */
class CCPoolManager
{
public:
    CCPoolManager();
    ~CCPoolManager();

    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void finalize();
    void push();
    void pop();

    void removeObject(CCObject* pObject);
    void addObject(CCObject* pObject);

    CCAutoreleasePool* getCurReleasePool();
    unsigned int poolCount() const;

private:
    CCArray* m_pReleasePoolStack;  // owning
    CCAutoreleasePool* m_pCurReleasePool;  // weak: the top of m_pReleasePoolStack, which owns it
};

NS_CC_END

#endif
