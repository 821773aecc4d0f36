#ifndef LANTERN_ACTIONS_CCCALLFUNCN_H
#define LANTERN_ACTIONS_CCCALLFUNCN_H

#include "actions/CCCallFunc.h"
#include "platform/CCTypeInfo.h"

NS_CC_BEGIN

/** A call-function action that hands the node it runs on to the member function and to the
 *  script function. */
class CCCallFuncN : public CCCallFunc, public TypeInfo
{
public:
    CCCallFuncN() : m_pCallFuncN(nullptr) {}

    /** Null when the init fails. */
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    /** A script function's handler id; 0 is none. */
    static CCCallFuncN* create(int nHandler);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void execute() override;

    /** The class id of CCCallFunc (the base class), computed once. */
    virtual uint32_t getClassTypeInfo() override;
    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);

protected:
    SEL_CallFuncN m_pCallFuncN;
};

NS_CC_END

#endif
