/*
 * Keeps the script engine in a shared manager, which owns and deletes it, and gives handler ids
 * back to it when their listener handles die. Handles and asserts look the engine up at each use
 * and do without it when there is none.
 */
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

int CCScriptListenerHandle::s_nextHandleId = 0;

CCScriptListenerHandle::CCScriptListenerHandle(int nHandler)
    : m_nHandler(nHandler), m_nEntryId(++s_nextHandleId)
{
}

CCScriptListenerHandle::~CCScriptListenerHandle()
{
    if (CCScriptEngineProtocol* engine = ccScriptEngine())
    {
        engine->removeScriptHandler(m_nHandler);
    }
}

static CCScriptEngineManager* s_pSharedScriptEngineManager = nullptr;

CCScriptEngineManager::~CCScriptEngineManager()
{
    removeScriptEngine();
}

CCScriptEngineManager* CCScriptEngineManager::sharedManager()
{
    if (!s_pSharedScriptEngineManager)
    {
        s_pSharedScriptEngineManager = new CCScriptEngineManager();
    }
    return s_pSharedScriptEngineManager;
}

void CCScriptEngineManager::purgeSharedManager()
{
    // Only the engine goes; the manager stays and can take another.
    if (s_pSharedScriptEngineManager)
    {
        s_pSharedScriptEngineManager->removeScriptEngine();
    }
}

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* pScriptEngine)
{
    // Without this return, setting the current engine again would delete it and then store the
    // dead pointer.
    if (pScriptEngine == m_pScriptEngine)
    {
        return;
    }
    removeScriptEngine();
    m_pScriptEngine = pScriptEngine;
}

void CCScriptEngineManager::removeScriptEngine()
{
    if (m_pScriptEngine)
    {
        // Unhook first, so objects dying inside the engine's destructor find no engine.
        CCScriptEngineProtocol* engine = m_pScriptEngine;
        m_pScriptEngine = nullptr;
        delete engine;
    }
}

bool cc_assert_script_compatible(const char* msg)
{
    CCScriptEngineProtocol* engine = ccScriptEngine();
    return engine ? engine->handleAssert(msg) : false;
}

NS_CC_END
