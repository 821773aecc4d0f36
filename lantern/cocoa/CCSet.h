/*
 * Wraps a heap-held std::set of raw object pointers in a reference-counted object. Membership and
 * duplicates go by pointer identity, not by content, so iteration order can differ between runs.
 */
#ifndef LANTERN_COCOA_CCSET_H
#define LANTERN_COCOA_CCSET_H

#include <set>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

typedef std::set<CCObject*>::iterator CCSetIterator;

/** Distinct objects ordered by address, each retained once. */
class CCSet : public CCObject
{
public:
    CCSet();
    CCSet(const CCSet& rSetObject);
    virtual ~CCSet();

    static CCSet* create();

    CCSet* copy();
    CCSet* mutableCopy();
    int count();
    void addObject(CCObject* pObject);
    void removeObject(CCObject* pObject);
    void removeAllObjects();
    bool containsObject(CCObject* pObject);
    CCSetIterator begin();
    CCSetIterator end();
    /** The member with the lowest address, or null. */
    CCObject* anyObject();

    virtual void acceptVisitor(CCDataVisitor& visitor);

    /* An implicit assignment would copy only the m_pSet pointer and leave two objects on one
       container. */
    CCSet& operator=(const CCSet&) = delete;

private:
    std::set<CCObject*>* m_pSet;
};

#define CCSETITERATOR ::lantern::CCSetIterator

NS_CC_END

#endif
