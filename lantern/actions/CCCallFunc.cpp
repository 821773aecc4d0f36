/*
 * Runs a callback as an instant action: update() ignores its time and goes to execute(), which
 * calls the member function and then the script handler through callScript(). Each create()
 * overload sets up one kind of callback. Copies share the selector target but ask the engine for a
 * handler id of their own, so each destructor gives back only its own id.
 */
#include "actions/CCCallFunc.h"

#include "actions/ActionHelpers.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCCallFunc::~CCCallFunc()
{
    if (m_nScriptHandler)
    {
        // Without an engine there is nobody to give the id back to, so it is just dropped.
        if (CCScriptEngineProtocol* pEngine = ccScriptEngine())
        {
            pEngine->removeScriptHandler(m_nScriptHandler);
        }
    }
}

CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector)
{
    CCCallFunc* pRet = ccCreateIfInit<CCCallFunc>([&](CCCallFunc* p) { return p->initWithTarget(pSelectorTarget); });
    if (pRet)
        pRet->m_pCallFunc = selector;
    return pRet;
}

CCCallFunc* CCCallFunc::create(int nHandler)
{
    CCCallFunc* pRet = new CCCallFunc();
    // No init here: selector and selector target stay null, so execute() goes straight to the
    // script call.
    pRet->m_nScriptHandler = nHandler;
    pRet->autorelease();
    return pRet;
}

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget)
{
    return m_pSelectorTarget.set(this, pSelectorTarget, "CCCallFunc::initWithTarget");
}

CCObject* CCCallFunc::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCCallFunc> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    if (m_nScriptHandler > 0)
    {
        // The same script function under an id of the copy's own; none when the engine has no
        // such function (or there is no engine).
        CCScriptEngineProtocol* pEngine = ccScriptEngine();
        const int nHandler = pEngine ? pEngine->reallocateScriptHandler(m_nScriptHandler) : 0;
        copy->m_nScriptHandler = nHandler > 0 ? nHandler : 0;
    }
    return copy.get();
}

void CCCallFunc::update(float time)
{
    CC_UNUSED_PARAM(time);
    execute();
}

void CCCallFunc::execute()
{
    // Both are needed; an action made from a handler has neither and skips this call.
    if (m_pCallFunc && m_pSelectorTarget)
    {
        (m_pSelectorTarget->*m_pCallFunc)();
    }
    if (m_nScriptHandler)
    {
        callScript(nullptr);
    }
}

__attribute__((noinline)) void CCCallFunc::callScript(CCObject* pTarget)
{
    if (CCScriptEngineProtocol* pEngine = ccScriptEngine())
    {
        // The holds last to the end of this block, so both actions outlive the script call even if
        // it drops their other references.
        CCObjectHold holdSelf(this);
        CCObjectHold holdOutermost(outermost());
        pEngine->executeCallFuncActionEvent(this, pTarget);
    }
}

NS_CC_END
