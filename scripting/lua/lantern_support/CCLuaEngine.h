#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAENGINE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAENGINE_H

#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaValue.h"

NS_CC_BEGIN

class CCScriptEventDispatcher;
class CCArray;
namespace extension {
class CCTableView;
}

/** The Lua script engine: every script event of the engine becomes a Lua call here. */
class CCLuaEngine : public CCScriptEngineProtocol
{
public:
    static CCLuaEngine* defaultEngine();
    virtual ~CCLuaEngine();

    CCLuaStack* getLuaStack() { return m_stack; }

    virtual ccScriptType getScriptType() override { return kScriptTypeLua; }
    virtual void removeScriptObjectByCCObject(CCObject* pObj) override;
    virtual void removeScriptHandler(int nHandler) override;
    virtual int reallocateScriptHandler(int nHandler) override;
    virtual int executeString(const char* codes) override;
    virtual int executeScriptFile(const char* filename) override;
    virtual int executeGlobalFunction(const char* functionName, int numArgs = 0) override;
    virtual int executeNodeEvent(CCNode* pNode, int nAction) override;
    virtual int executeNodeEnterFrameEvent(CCNode* pNode, float dt) override;
    virtual int executeMenuItemEvent(CCMenuItem* pMenuItem) override;
    virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName,
                                         CCObject* obj = nullptr) override;
    virtual int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) override;
    virtual int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) override;
    virtual int executeNodeTouchesEvent(CCNode* pNode, int eventType, CCSet* pTouches, int phase) override;
    virtual int executeNodeTouchEvent(CCNode* pNode, int eventType, CCTouch* pTouch, int phase) override;
    virtual int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) override;
    virtual int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) override;
    virtual int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                             const char* pEventSourceClassName = nullptr) override;
    virtual int executeEventWithArgs(int nHandler, CCArray* pArgs) override;
    virtual bool handleAssert(const char* msg) override;
    virtual bool parseConfig(ConfigType type, const std::string& str) override;

    virtual void addSearchPath(const char* path);
    virtual void addLuaLoader(lua_CFunction func);

    /** Calls the table's handler of one event kind (0 to 8). pValue is the cell for the cell
     *  events and points to the unsigned index for the size and cell requests; the answers of
     *  those requests are appended to pResultArray. */
    int executeTableViewEvent(int nEventType, extension::CCTableView* pTableView, void* pValue,
                              CCArray* pResultArray);

private:
    CCLuaEngine() : m_stack(nullptr) {}
    bool init();

    /** Builds the event table and hands it to every live listener of the kind (newest first),
     *  in one call into Lua. */
    void dispatchTableEvent(CCScriptEventDispatcher* target, int kind, const CCLuaValueDict& event);

    static CCLuaEngine* m_defaultEngine;
    CCLuaStack* m_stack;  // owning
};

NS_CC_END

#endif
