/*
 * Delays releases until a pool drains. An autoreleased object goes from CCPoolManager to the
 * current pool, whose array holds the reference until clear() drops it; deferred references wait
 * in a separate list and are released after the array's entries. The manager keeps pools on a
 * stack, creates the first on demand, and drains the top one in pop(). Destructors may add or
 * remove entries during a drain, which decides the order of steps in clear() and
 * releaseDeferred().
 */
#include "cocoa/CCAutoreleasePool.h"

#include <utility>

#include "cocoa/CCArray.h"

NS_CC_BEGIN

static CCPoolManager* s_pPoolManager = nullptr;

CCAutoreleasePool::CCAutoreleasePool()
{
    m_pManagedObjectArray = new CCArray();
    m_pManagedObjectArray->initWithCapacity(1);
}

CCAutoreleasePool::~CCAutoreleasePool()
{
    // Deferred references go while the array still exists, so destructors they trigger can still
    // reach it. Deleting the array then releases its remaining entries.
    releaseDeferred();
    CC_SAFE_DELETE(m_pManagedObjectArray);
    ccArrayFree(m_pSpareStorage);
}

void CCAutoreleasePool::addObject(CCObject* pObject)
{
    // The array takes its reference before the caller's is released, so the object cannot reach
    // zero in between: a new object goes from 1 to 2 and back to 1, now held by the pool.
    m_pManagedObjectArray->addObject(pObject);
    CCAssert(pObject->m_uReference > 1, "reference count should be greater than 1");
    ++(pObject->pendingAutoreleases);
    pObject->release();
}

void CCAutoreleasePool::removeObject(CCObject* pObject)
{
    // An object autoreleased twice has two entries, so one pass is made for each pending
    // autorelease.
    for (unsigned int i = 0; i < pObject->pendingAutoreleases; ++i)
    {
        m_pManagedObjectArray->removeObject(pObject, false);
    }
}

void CCAutoreleasePool::addDeferred(CCObject* pObject)
{
    m_deferred.push_back(pObject);
}

void CCAutoreleasePool::releaseDeferred()
{
    // A drain inside one of these releases leaves the rest to the outer loop.
    if (!m_releasing.empty())
    {
        return;
    }
    while (!m_deferred.empty())
    {
        // A release may call addDeferred(), and growing the vector being walked would invalidate
        // the loop. New arrivals collect in m_deferred instead, and the outer loop takes them as
        // the next batch.
        m_releasing.swap(m_deferred);
        for (CCObject* object : m_releasing)
        {
            object->release();
        }
        m_releasing.clear();
    }
}

void CCAutoreleasePool::clear()
{
    if (m_pManagedObjectArray->count() == 0)
    {
        releaseDeferred();
        return;
    }
    // Swap the entries out first: objects autoreleased by destructors during this drain
    // land in the (emptied) array and wait for the next drain.
    ccArray* pending = m_pManagedObjectArray->data;
    m_pManagedObjectArray->data = m_pSpareStorage ? m_pSpareStorage : ccArrayNew(pending->max);
    m_pSpareStorage = nullptr;
    // The counts are lowered before anything is released, so a destructor that calls
    // removeObject() does not look for entries that have already left the array.
    for (unsigned int i = pending->num; i > 0; --i)
    {
        --(pending->arr[i - 1]->pendingAutoreleases);
    }
    ccArrayRemoveAllObjects(pending);
    // The larger storage serves the next frame, so busy frames do not reallocate; the other
    // waits for the next drain.
    if (m_pManagedObjectArray->data->num == 0 && pending->max > m_pManagedObjectArray->data->max)
    {
        // Done only while the live array is empty; otherwise objects autoreleased during the drain
        // would end up in the spare storage.
        std::swap(m_pManagedObjectArray->data, pending);
    }
    m_pSpareStorage = pending;
    releaseDeferred();
}

unsigned int CCAutoreleasePool::pendingCount() const
{
    return m_pManagedObjectArray->count() + static_cast<unsigned int>(m_deferred.size() + m_releasing.size());
}

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (!s_pPoolManager)
    {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager()
{
    CC_SAFE_DELETE(s_pPoolManager);
}

CCPoolManager::CCPoolManager()
{
    m_pReleasePoolStack = new CCArray();
    m_pReleasePoolStack->initWithCapacity(1);
    m_pCurReleasePool = nullptr;
}

CCPoolManager::~CCPoolManager()
{
    finalize();
    m_pCurReleasePool = nullptr;
    m_pReleasePoolStack->removeAllObjects();
    CC_SAFE_DELETE(m_pReleasePoolStack);
}

void CCPoolManager::finalize()
{
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); ++i)
    {
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
    }
}

void CCPoolManager::push()
{
    CCAutoreleasePool* pPool = new CCAutoreleasePool();
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    // Drops the reference from new, leaving the stack as the sole owner; m_pCurReleasePool is
    // valid only while the stack holds the pool.
    pPool->release();
}

void CCPoolManager::pop()
{
    CCObject::s_createdInFrameCount = 0;
    CCObject::s_removedInFrameCount = 0;
    if (!m_pCurReleasePool)
    {
        return;
    }
    unsigned int nCount = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    // The bottom pool is drained but kept. With two pools, index 1 is removed and index 0 becomes
    // current.
    if (nCount > 1)
    {
        m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
    }
}

void CCPoolManager::removeObject(CCObject* pObject)
{
    CCAssertOrReturn(m_pCurReleasePool, "current auto release pool should not be null");
    m_pCurReleasePool->removeObject(pObject);
}

void CCPoolManager::addObject(CCObject* pObject)
{
    CCAutoreleasePool* pool = getCurReleasePool();
    if (pool)
    {
        pool->addObject(pObject);
    }
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool()
{
    // The first autorelease creates a pool if none has been pushed.
    if (!m_pCurReleasePool)
    {
        push();
    }
    CCAssert(m_pCurReleasePool, "current auto release pool should not be null");
    return m_pCurReleasePool;
}

unsigned int CCPoolManager::poolCount() const
{
    return m_pReleasePoolStack->count();
}

NS_CC_END
