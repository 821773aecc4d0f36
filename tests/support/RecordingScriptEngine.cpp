/*
 * Keeps a log of script engine calls and answers them with values a test has chosen. The overrides
 * that log fill a Call with the arguments and a readable text and pass it to record, which appends
 * it to calls, runs the onCall hook and looks up the result by name. Tests read the log through
 * names, callsNamed and count, and empty it with clear. install and uninstall work on the shared
 * CCScriptEngineManager, so the engine is in place for whatever asks that manager.
 */
#include "support/RecordingScriptEngine.h"

#include <sstream>

#include "support/CCNotificationCenter.h"

namespace lantern {
namespace test {

namespace {
// The cast from void applies no base-class offset, so p must be the address of a live object's
// CCObject part. Null gives "null".
std::string idOf(const void* p)
{
    if (!p)
    {
        return "null";
    }
    std::ostringstream os;
    os << static_cast<const CCObject*>(p)->objectId;
    return os.str();
}
}  // namespace

RecordingScriptEngine::RecordingScriptEngine() = default;

RecordingScriptEngine::~RecordingScriptEngine()
{
    // The flag is optional; when set, it must outlive the engine, and it tells its owner that the
    // engine has been destroyed.
    if (aliveFlag)
    {
        *aliveFlag = false;
    }
}

// The pointer is returned so that the caller can set the engine up, as LuaTestState does with
// onCall.
RecordingScriptEngine* RecordingScriptEngine::install()
{
    auto* engine = new RecordingScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    return engine;
}

void RecordingScriptEngine::uninstall()
{
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

std::vector<std::string> RecordingScriptEngine::names() const
{
    std::vector<std::string> out;
    for (const auto& c : calls)
    {
        out.push_back(c.name);
    }
    return out;
}

std::vector<RecordingScriptEngine::Call> RecordingScriptEngine::callsNamed(const std::string& name) const
{
    std::vector<Call> out;
    for (const auto& c : calls)
    {
        if (c.name == name)
        {
            out.push_back(c);
        }
    }
    return out;
}

int RecordingScriptEngine::count(const std::string& name) const
{
    int n = 0;
    for (const auto& c : calls)
    {
        // The comparison adds 1 for a match and 0 otherwise.
        n += c.name == name;
    }
    return n;
}

// Only the logs are emptied; the chosen results and the onCall hook stay in force.
void RecordingScriptEngine::clear()
{
    calls.clear();
    asserts.clear();
}

// The hook runs after the call is logged and before the result is looked up, so it can still set
// the answer to this very call. The lookup uses the parameter and not the logged copy, so it works
// even if the hook clears the log.
int RecordingScriptEngine::record(Call call, int defaultResult)
{
    calls.push_back(call);
    if (onCall)
    {
        onCall(calls.back());
    }
    auto it = results.find(call.name);
    // Presence decides, not the value, so an entry of 0 overrides a default of 1.
    return it != results.end() ? it->second : defaultResult;
}

// Not logged, so asking for the type leaves calls unchanged.
ccScriptType RecordingScriptEngine::getScriptType()
{
    return scriptType;
}

// LuaTestState's hook matches this name and reads the object's scriptId, so the object must still
// be readable during the call.
void RecordingScriptEngine::removeScriptObjectByCCObject(CCObject* pObj)
{
    Call c;
    c.name = "removeScriptObjectByCCObject";
    c.object = pObj;
    c.text = c.name + "(" + idOf(pObj) + ")";
    record(c);
}

void RecordingScriptEngine::removeScriptHandler(int nHandler)
{
    Call c;
    c.name = "removeScriptHandler";
    c.handler = nHandler;
    c.text = c.name + "(" + std::to_string(nHandler) + ")";
    record(c);
}

int RecordingScriptEngine::reallocateScriptHandler(int nHandler)
{
    Call c;
    c.name = "reallocateScriptHandler";
    c.handler = nHandler;
    c.text = c.name + "(" + std::to_string(nHandler) + ")";
    // Answers -1 unless a test set a result for this name.
    return record(c, -1);
}

int RecordingScriptEngine::executeString(const char* codes)
{
    Call c;
    c.name = "executeString";
    // A std::string cannot be built from null, so a null argument is logged as "".
    c.str = codes ? codes : "";
    c.text = c.name + "(" + c.str + ")";
    return record(c);
}

int RecordingScriptEngine::executeScriptFile(const char* filename)
{
    Call c;
    c.name = "executeScriptFile";
    c.str = filename ? filename : "";
    c.text = c.name + "(" + c.str + ")";
    return record(c);
}

int RecordingScriptEngine::executeGlobalFunction(const char* functionName, int numArgs)
{
    Call c;
    c.name = "executeGlobalFunction";
    c.str = functionName ? functionName : "";
    // The event field carries the argument count here.
    c.event = numArgs;
    c.text = c.name + "(" + c.str + "," + std::to_string(numArgs) + ")";
    return record(c);
}

int RecordingScriptEngine::executeNodeEvent(CCNode* pNode, int nAction)
{
    Call c;
    c.name = "executeNodeEvent";
    // reinterpret_cast keeps the address unchanged, so the logged pointer is the same one that
    // idOf reads the id from.
    c.object = reinterpret_cast<CCObject*>(pNode);
    c.event = nAction;
    c.text = c.name + "(node=" + idOf(pNode) + ",event=" + std::to_string(nAction) + ")";
    return record(c);
}

int RecordingScriptEngine::executeNodeEnterFrameEvent(CCNode* pNode, float dt)
{
    Call c;
    c.name = "executeNodeEnterFrameEvent";
    c.object = reinterpret_cast<CCObject*>(pNode);
    c.dt = dt;
    // The frame time is kept in dt but left out of the text, so comparing texts does not depend on
    // it.
    c.text = c.name + "(node=" + idOf(pNode) + ")";
    return record(c);
}

int RecordingScriptEngine::executeMenuItemEvent(CCMenuItem* pMenuItem)
{
    Call c;
    c.name = "executeMenuItemEvent";
    c.object = reinterpret_cast<CCObject*>(pMenuItem);
    c.text = c.name + "(" + idOf(pMenuItem) + ")";
    return record(c);
}

int RecordingScriptEngine::executeNotificationEvent(CCNotificationCenter* pNotificationCenter,
                                                    const char* pszName, CCObject* obj)
{
    Call c;
    c.name = "executeNotificationEvent";
    c.object = reinterpret_cast<CCObject*>(pNotificationCenter);
    c.argument = obj;
    c.str = pszName ? pszName : "";
    // The handler the center names for this delivery, as a script host would look it up.
    c.handler = pNotificationCenter ? pNotificationCenter->getObserverHandlerByName(pszName) : 0;
    // With name "ping", no object and handler 7 this reads
    // "executeNotificationEvent(ping,null,handler=7)". A null center gives handler 0.
    c.text = c.name + "(" + c.str + "," + idOf(obj) + ",handler=" + std::to_string(c.handler) + ")";
    return record(c);
}

int RecordingScriptEngine::executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget)
{
    Call c;
    c.name = "executeCallFuncActionEvent";
    c.object = reinterpret_cast<CCObject*>(pAction);
    c.argument = pTarget;
    c.text = c.name + "(" + idOf(pAction) + "," + idOf(pTarget) + ")";
    return record(c);
}

int RecordingScriptEngine::executeSchedule(int nHandler, float dt, CCNode* pNode)
{
    Call c;
    c.name = "executeSchedule";
    c.handler = nHandler;
    c.dt = dt;
    c.object = reinterpret_cast<CCObject*>(pNode);
    // The text names just the handler; the interval and the node are found in the fields.
    c.text = c.name + "(" + std::to_string(nHandler) + ")";
    return record(c);
}

int RecordingScriptEngine::executeNodeTouchesEvent(CCNode* pNode, int eventType, CCSet* pTouches, int phase)
{
    Call c;
    c.name = "executeNodeTouchesEvent";
    c.object = reinterpret_cast<CCObject*>(pNode);
    c.argument = reinterpret_cast<CCObject*>(pTouches);
    c.event = eventType;
    c.phase = phase;
    c.text = c.name + "(node=" + idOf(pNode) + ",event=" + std::to_string(eventType) +
             ",phase=" + std::to_string(phase) + ")";
    // Answers 1 unless a test set another result, as does executeNodeTouchEvent.
    return record(c, 1);
}

int RecordingScriptEngine::executeNodeTouchEvent(CCNode* pNode, int eventType, CCTouch* pTouch, int phase)
{
    Call c;
    c.name = "executeNodeTouchEvent";
    c.object = reinterpret_cast<CCObject*>(pNode);
    c.argument = reinterpret_cast<CCObject*>(pTouch);
    c.event = eventType;
    c.phase = phase;
    c.text = c.name + "(node=" + idOf(pNode) + ",event=" + std::to_string(eventType) +
             ",phase=" + std::to_string(phase) + ")";
    return record(c, 1);
}

int RecordingScriptEngine::executeLayerKeypadEvent(CCLayer* pLayer, int eventType)
{
    Call c;
    c.name = "executeLayerKeypadEvent";
    c.object = reinterpret_cast<CCObject*>(pLayer);
    c.event = eventType;
    c.text = c.name + "(" + idOf(pLayer) + "," + std::to_string(eventType) + ")";
    return record(c);
}

int RecordingScriptEngine::executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue)
{
    Call c;
    c.name = "executeAccelerometerEvent";
    c.object = reinterpret_cast<CCObject*>(pLayer);
    // The acceleration values are not logged, only the layer that received them.
    c.text = c.name + "(" + idOf(pLayer) + ")";
    return record(c);
}

int RecordingScriptEngine::executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource,
                                        const char* pEventSourceClassName)
{
    Call c;
    c.name = "executeEvent";
    c.handler = nHandler;
    c.object = pEventSource;
    c.str = pEventName ? pEventName : "";
    // The class name is kept in the text alone, while the source object is kept in the field
    // alone.
    c.text = c.name + "(" + std::to_string(nHandler) + "," + c.str + "," +
             (pEventSourceClassName ? pEventSourceClassName : "null") + ")";
    return record(c);
}

int RecordingScriptEngine::executeEventWithArgs(int nHandler, CCArray* pArgs)
{
    Call c;
    c.name = "executeEventWithArgs";
    c.handler = nHandler;
    c.argument = reinterpret_cast<CCObject*>(pArgs);
    c.text = c.name + "(" + std::to_string(nHandler) + ")";
    return record(c);
}

// The message goes both to asserts and to calls. The answer comes from acceptAsserts, so a result
// set under this name has no effect.
bool RecordingScriptEngine::handleAssert(const char* msg)
{
    asserts.push_back(msg ? msg : "");
    Call c;
    c.name = "handleAssert";
    c.str = msg ? msg : "";
    c.text = c.name + "(" + c.str + ")";
    record(c);
    return acceptAsserts;
}

bool RecordingScriptEngine::parseConfig(ConfigType type, const std::string& str)
{
    Call c;
    c.name = "parseConfig";
    c.event = static_cast<int>(type);
    c.str = str;
    // The text holds the type's number only; the configuration string is in the str field.
    c.text = c.name + "(" + std::to_string(c.event) + ")";
    // True unless a test set the result to 0.
    return record(c, 1) != 0;
}

}  // namespace test
}  // namespace lantern
