#ifndef LANTERN_SCRIPT_SUPPORT_CCSCRIPTSUPPORT_H
#define LANTERN_SCRIPT_SUPPORT_CCSCRIPTSUPPORT_H

#include <string>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCTimer;
class CCLayer;
class CCMenuItem;
class CCNotificationCenter;
class CCCallFunc;
class CCAcceleration;
class CCNode;
class CCTouch;
class CCSet;
class CCArray;

enum ccScriptType
{
    kScriptTypeNone = 0,
    kScriptTypeLua,
    kScriptTypeJavascript
};

/** Owns one handler id on the engine side and gives it up when it dies. */
class CCScriptListenerHandle : public CCObject
{
public:
    explicit CCScriptListenerHandle(int nHandler);
    virtual ~CCScriptListenerHandle();

    /** The entry id (not the handler id). */
    int getHandle() const { return m_nEntryId; }
    int getHandler() const { return m_nHandler; }

protected:
    int m_nHandler;
    int m_nEntryId;

    static int s_nextHandleId;
};

/** One scheduled script function of the scheduler. */
class CCSchedulerScriptHandle : public CCScriptListenerHandle
{
public:
    static CCSchedulerScriptHandle* create(int nHandler, float fInterval, bool bPaused);
    CCSchedulerScriptHandle(int nHandler, float fInterval, bool bPaused);
    virtual ~CCSchedulerScriptHandle();

    CCTimer* getTimer() { return m_pTimer; }
    bool isPaused() const { return m_bPaused; }
    void markedForDeletion() { m_bMarkedForDeletion = true; }
    bool isMarkedForDeletion() const { return m_bMarkedForDeletion; }

private:
    CCOwned<CCTimer> m_pTimer{this};
    bool m_bPaused;
    bool m_bMarkedForDeletion;
};

/** The one interface through which the engine core reaches the script host. */
class CCScriptEngineProtocol
{
public:
    enum ConfigType
    {
        NONE,
        STUDIO
    };

    virtual ~CCScriptEngineProtocol() {}

    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    virtual void removeScriptObjectByCCObject(CCObject* pObj) = 0;
    virtual void removeScriptHandler(int nHandler) {}
    virtual int reallocateScriptHandler(int nHandler) { return -1; }
    virtual int executeString(const char* codes) = 0;
    virtual int executeScriptFile(const char* filename) = 0;
    virtual int executeGlobalFunction(const char* functionName, int numArgs = 0) = 0;
    virtual int executeNodeEvent(CCNode* pNode, int nAction) = 0;
    virtual int executeNodeEnterFrameEvent(CCNode* pNode, float dt) = 0;
    virtual int executeMenuItemEvent(CCMenuItem* pMenuItem) = 0;
    virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName,
                                         CCObject* obj = nullptr) = 0;
    virtual int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) = 0;
    virtual int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) = 0;
    virtual int executeNodeTouchesEvent(CCNode* pNode, int eventType, CCSet* pTouches, int phase) = 0;
    virtual int executeNodeTouchEvent(CCNode* pNode, int eventType, CCTouch* pTouch, int phase) = 0;
    virtual int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) = 0;
    virtual int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) = 0;
    virtual int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                             const char* pEventSourceClassName = nullptr) = 0;
    virtual int executeEventWithArgs(int nHandler, CCArray* pArgs) { return 0; }
    /** True when the engine took the assertion. */
    virtual bool handleAssert(const char* msg) = 0;
    virtual bool parseConfig(ConfigType type, const std::string& str) = 0;
};

/** Holds the one installed script engine. */
class CCScriptEngineManager
{
public:
    ~CCScriptEngineManager();

    static CCScriptEngineManager* sharedManager();
    /** Removes and destroys the installed engine (the manager itself lives on). */
    static void purgeSharedManager();

    CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
    /** Installs an engine, destroying the one before; installing the current one changes nothing. */
    void setScriptEngine(CCScriptEngineProtocol* pScriptEngine);
    void removeScriptEngine();

private:
    CCScriptEngineManager() : m_pScriptEngine(nullptr) {}
    CCScriptEngineProtocol* m_pScriptEngine;  // owning
};

/** Offers an assertion message to the installed engine; false when none takes it. */
bool cc_assert_script_compatible(const char* msg);

/** The installed engine, or null (every engine-core call site tests it). */
inline CCScriptEngineProtocol* ccScriptEngine()
{
    return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

NS_CC_END

#endif
