/*
 * Wraps a bool in a reference-counted object, so that it can be stored in containers such as
 * CCArray and handed to a data visitor; create() returns it autoreleased.
 */
#ifndef LANTERN_COCOA_CCBOOL_H
#define LANTERN_COCOA_CCBOOL_H

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A boxed bool, fixed at construction. */
class CCBool : public CCObject
{
public:
    explicit CCBool(bool v) : m_value(v) {}
    virtual ~CCBool() {}

    bool getValue() const { return m_value; }

    static CCBool* create(bool v)
    {
        CCBool* pRet = new CCBool(v);
        pRet->autorelease();
        return pRet;
    }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

private:
    bool m_value;
};

NS_CC_END

#endif
