#ifndef LANTERN_TESTS_SUPPORT_RECORDINGSCRIPTENGINE_H
#define LANTERN_TESTS_SUPPORT_RECORDINGSCRIPTENGINE_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script_support/CCScriptSupport.h"

namespace lantern {
namespace test {

/** A script engine that records every call of the interface.
 *
 *  Each call becomes a Call with the operation's name, the objects and numbers it was given
 *  and a short text form ("executeNodeEvent(node=7,event=0)"). Results are configurable per
 *  operation name (default 0, or 1 for the touch operations so touches go on); assertions are
 *  refused unless acceptAsserts is set. Install it with install(), which hands ownership to
 *  the engine manager; the manager destroys it on uninstall or when another engine comes. */
class RecordingScriptEngine : public CCScriptEngineProtocol
{
public:
    struct Call
    {
        std::string name;
        std::string text;
        CCObject* object = nullptr;   // node, menu item, action, layer, event source
        CCObject* argument = nullptr; // touch, touch set, posted object, call target
        int handler = 0;
        int event = 0;
        int phase = 0;
        float dt = 0;
        std::string str;
    };

    RecordingScriptEngine();
    ~RecordingScriptEngine() override;

    /** Installs a new recording engine and returns it. */
    static RecordingScriptEngine* install();
    /** Removes whatever engine is installed. */
    static void uninstall();

    std::vector<Call> calls;
    std::vector<std::string> asserts;
    bool acceptAsserts = false;
    ccScriptType scriptType = kScriptTypeLua;
    std::map<std::string, int> results;
    /** Called for every recorded call, after it is recorded (tests react to events). */
    std::function<void(const Call&)> onCall;
    /** Set to false when the engine is destroyed, if the test asked for it. */
    bool* aliveFlag = nullptr;

    std::vector<std::string> names() const;
    std::vector<Call> callsNamed(const std::string& name) const;
    int count(const std::string& name) const;
    void clear();

    ccScriptType getScriptType() override;
    void removeScriptObjectByCCObject(CCObject* pObj) override;
    void removeScriptHandler(int nHandler) override;
    int reallocateScriptHandler(int nHandler) override;
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName, int numArgs) override;
    int executeNodeEvent(CCNode* pNode, int nAction) override;
    int executeNodeEnterFrameEvent(CCNode* pNode, float dt) override;
    int executeMenuItemEvent(CCMenuItem* pMenuItem) override;
    int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName,
                                 CCObject* obj) override;
    int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) override;
    int executeSchedule(int nHandler, float dt, CCNode* pNode) override;
    int executeNodeTouchesEvent(CCNode* pNode, int eventType, CCSet* pTouches, int phase) override;
    int executeNodeTouchEvent(CCNode* pNode, int eventType, CCTouch* pTouch, int phase) override;
    int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) override;
    int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) override;
    int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource,
                     const char* pEventSourceClassName) override;
    int executeEventWithArgs(int nHandler, CCArray* pArgs) override;
    bool handleAssert(const char* msg) override;
    bool parseConfig(ConfigType type, const std::string& str) override;

private:
    int record(Call call, int defaultResult = 0);
};

}  // namespace test
}  // namespace lantern

#endif
