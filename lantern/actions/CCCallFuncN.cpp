/*
 * Extends the plain call-function action so that both callbacks receive the node the action runs
 * on. The selector is kept in a field of its own, while the selector target and script handler
 * stay in the base. execute() replaces the base version entirely, so the base's own selector is
 * not called from here.
 */
#include "actions/CCCallFuncN.h"

#include <typeinfo>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"
#include "platform/CCHash.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector)
{
    return ccCreateIfInit<CCCallFuncN>([&](CCCallFuncN* pRet) { return pRet->initWithTarget(pSelectorTarget, selector); });
}

CCCallFuncN* CCCallFuncN::create(int nHandler)
{
    CCCallFuncN* pRet = new CCCallFuncN();
    pRet->m_nScriptHandler = nHandler;
    pRet->autorelease();
    return pRet;
}

bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector)
{
    if (!CCCallFunc::initWithTarget(pSelectorTarget))
    {
        return false;
    }
    m_pCallFuncN = selector;
    return true;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCCallFuncN> copy(pZone);
    CCCallFunc::copyWithZone(copy.zone());
    // The base call has already dealt with the handler id; this adds the node-taking selector,
    // which the base knows nothing of.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    return copy.get();
}

void CCCallFuncN::execute()
{
    CCObject* pSelectorTarget = m_pSelectorTarget;
    const SEL_CallFuncN selector = m_pCallFuncN;
    if (selector && pSelectorTarget)
    {
        (pSelectorTarget->*selector)(m_pTarget.get());
    }
    if (m_nScriptHandler)
    {
        callScript(m_pTarget.get());
    }
}

uint32_t CCCallFuncN::getClassTypeInfo()
{
    static const uint32_t id = getHashCodeByString(typeid(CCCallFunc).name());
    return id;
}

NS_CC_END
