/*
 * Holds distinct objects in a std::set ordered by pointer and keeps one reference to each: adding
 * retains, while removing and the destructor release. The destructor goes through CCReleaseQueue,
 * so sets nested in sets end without deep recursion; removeAllObjects releases directly.
 */
#include "cocoa/CCSet.h"

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCReleaseQueue.h"

NS_CC_BEGIN

CCSet::CCSet()
{
    m_pSet = new std::set<CCObject*>;
}

// A shallow copy: the members are shared, and each gains a reference for the new set.
CCSet::CCSet(const CCSet& rSetObject) : CCObject()
{
    m_pSet = new std::set<CCObject*>(*rSetObject.m_pSet);
    for (CCObject* obj : *m_pSet)
    {
        obj->retain();
    }
}

CCSet::~CCSet()
{
    std::set<CCObject*> members;
    members.swap(*m_pSet);
    for (CCObject* obj : members)
    {
        CCReleaseQueue::release(obj);
    }
    CC_SAFE_DELETE(m_pSet);
}

CCSet* CCSet::create()
{
    CCSet* pRet = new CCSet();
    pRet->autorelease();
    return pRet;
}

CCSet* CCSet::copy()
{
    // Not autoreleased, unlike the result of create(): the caller must release it.
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy()
{
    return copy();
}

int CCSet::count()
{
    return static_cast<int>(m_pSet->size());
}

void CCSet::addObject(CCObject* pObject)
{
    // insert reports false for a member already present, so a duplicate gains no second reference.
    if (pObject && m_pSet->insert(pObject).second)
    {
        pObject->retain();
    }
}

void CCSet::removeObject(CCObject* pObject)
{
    if (pObject && m_pSet->erase(pObject) > 0)
    {
        // Erased first, since this may end the object.
        pObject->release();
    }
}

void CCSet::removeAllObjects()
{
    // Released after emptying, so a dying member cannot see itself in the set.
    std::set<CCObject*> members;
    members.swap(*m_pSet);
    for (CCObject* obj : members)
    {
        obj->release();
    }
}

bool CCSet::containsObject(CCObject* pObject)
{
    return m_pSet->find(pObject) != m_pSet->end();
}

CCSetIterator CCSet::begin()
{
    return m_pSet->begin();
}

CCSetIterator CCSet::end()
{
    return m_pSet->end();
}

CCObject* CCSet::anyObject()
{
    return m_pSet->empty() ? nullptr : *m_pSet->begin();
}

void CCSet::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

NS_CC_END
