/*
 * Wraps a float as a CCObject for use where an object is required. With new the caller owns the
 * reference; with create() the autorelease pool does.
 */
#ifndef LANTERN_COCOA_CCFLOAT_H
#define LANTERN_COCOA_CCFLOAT_H

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A boxed float, fixed at construction. */
class CCFloat : public CCObject
{
public:
    explicit CCFloat(float v) : m_value(v) {}
    virtual ~CCFloat() {}

    float getValue() const { return m_value; }

    static CCFloat* create(float v)
    {
        CCFloat* pRet = new CCFloat(v);
        pRet->autorelease();
        return pRet;
    }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

private:
    float m_value;
};

NS_CC_END

#endif
