/*
 * Wraps a double as a CCObject, so that it can be stored and visited like other objects. Objects
 * from create() belong to the autorelease pool, so retain one to keep it.
 */
#ifndef LANTERN_COCOA_CCDOUBLE_H
#define LANTERN_COCOA_CCDOUBLE_H

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A boxed double, fixed at construction. */
class CCDouble : public CCObject
{
public:
    explicit CCDouble(double v) : m_value(v) {}
    virtual ~CCDouble() {}

    double getValue() const { return m_value; }

    static CCDouble* create(double v)
    {
        CCDouble* pRet = new CCDouble(v);
        pRet->autorelease();
        return pRet;
    }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

private:
    double m_value;
};

NS_CC_END

#endif
