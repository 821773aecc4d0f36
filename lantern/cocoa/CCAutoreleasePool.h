#ifndef LANTERN_COCOA_CCAUTORELEASEPOOL_H
#define LANTERN_COCOA_CCAUTORELEASEPOOL_H

#include "cocoa/CCObject.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

class CCArray;

/** Holds one reference per pending autorelease until the next drain. */
class CCAutoreleasePool : public CCObject
{
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool();

    void addObject(CCObject* pObject);
    /** Drops every entry of the object without releasing it (the object is dying). */
    void removeObject(CCObject* pObject);
    void clear();

    /** Entries pending now (tests and statistics). */
    unsigned int pendingCount() const;

private:
    CCArray* m_pManagedObjectArray;  // owning
    /** The storage of the last drain, empty, swapped in at the next one so draining allocates nothing. */
    ccArray* m_pSpareStorage = nullptr;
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
