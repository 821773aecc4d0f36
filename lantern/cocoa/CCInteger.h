/*
 * Wraps an int as a CCObject; CCDictionary uses it to report integer keys. The value never changes
 * after construction, and create() leaves the reference to the autorelease pool.
 */
#ifndef LANTERN_COCOA_CCINTEGER_H
#define LANTERN_COCOA_CCINTEGER_H

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A boxed integer, fixed at construction. */
class CCInteger : public CCObject
{
public:
    explicit CCInteger(int v) : m_value(v) {}
    virtual ~CCInteger() {}

    int getValue() const { return m_value; }

    static CCInteger* create(int v)
    {
        CCInteger* pRet = new CCInteger(v);
        pRet->autorelease();
        return pRet;
    }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

private:
    int m_value;
};

NS_CC_END

#endif
