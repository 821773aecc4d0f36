/*
 * Turns native events into calls of Lua handlers, through the CCLuaStack that the engine obtains
 * in init and holds until it is destroyed. Node, keypad and accelerometer events become one Lua
 * table that dispatchTableEvent passes to the listeners in turn, while events with a single
 * handler id push plain arguments through callHandler. Code that works on the Lua stack by index
 * notes a position first and restores the height afterwards. Several methods hold the objects they
 * pass, because a script may release them while it runs.
 */
#include "scripting/lua/lantern_support/CCLuaEngine.h"

#include <cstdio>

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCAccelerometerDelegate.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "script_support/CCScriptHandlePair.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

CCLuaEngine* CCLuaEngine::m_defaultEngine = nullptr;

namespace {

// Indexed by event type. Single touches accept only the first four; the last two can occur only
// for touch sets.
const char* const kTouchNames[] = {"began", "moved", "ended", "cancelled", "added", "removed"};

// The touch methods also pick the listener kind by this number: 0 selects the capture listeners,
// any other value the ordinary touch listeners.
const char* phaseName(int phase)
{
    return phase == 0 ? "capturing" : phase == 1 ? "targeting" : "unknown";
}

CCPoint toGL(const CCPoint& inView)
{
    return CCDirector::sharedDirector()->convertToGL(inView);
}

// Adds the current and previous positions in GL coordinates. For a single touch they go into the
// event table itself, for a touch set into the table of each point.
void putTouchPoints(CCLuaValueDict& table, CCTouch* touch)
{
    const CCPoint location = toGL(touch->getLocationInView());
    const CCPoint previous = toGL(touch->getPreviousLocationInView());
    table["x"] = CCLuaValue::floatValue(location.x);
    table["y"] = CCLuaValue::floatValue(location.y);
    table["prevX"] = CCLuaValue::floatValue(previous.x);
    table["prevY"] = CCLuaValue::floatValue(previous.y);
}

/** The target's live listeners of one kind (CCScriptEventDispatcher::forEachListener). */
template <typename Visit>
void forEachListener(CCScriptEventDispatcher* target, int kind, Visit visit)
{
    // A null target has no listeners to visit, so callers need not check the node first.
    if (target)
        target->forEachListener(kind, visit);
}

}  // namespace

// Creates the shared engine on first use. The destructor resets the pointer, so a later call would
// build a new engine and not return a deleted one.
CCLuaEngine* CCLuaEngine::defaultEngine()
{
    if (!m_defaultEngine)
    {
        m_defaultEngine = new CCLuaEngine();
        m_defaultEngine->init();
    }
    return m_defaultEngine;
}

bool CCLuaEngine::init()
{
    m_stack = CCLuaStack::create();
    // The engine's own reference to the stack, given back in the destructor.
    m_stack->retain();
    return true;
}

CCLuaEngine::~CCLuaEngine()
{
    CCLuaStack::NoThrowZone zone;
    // Destroying an engine that is not the default one must leave the shared pointer alone.
    if (m_defaultEngine == this)
        m_defaultEngine = nullptr;
    // The manager unhooks an engine before deleting it, so objects collected while the state
    // closes find no engine.
    CC_SAFE_RELEASE_NULL(m_stack);
}

void CCLuaEngine::removeScriptObjectByCCObject(CCObject* pObj)
{
    CCLuaStack::NoThrowZone zone;
    if (m_stack)
        m_stack->removeScriptObjectByCCObject(pObj);
}

void CCLuaEngine::removeScriptHandler(int nHandler)
{
    CCLuaStack::NoThrowZone zone;
    if (m_stack)
        m_stack->removeScriptHandler(nHandler);
}

int CCLuaEngine::reallocateScriptHandler(int nHandler)
{
    return m_stack->reallocateScriptHandler(nHandler);
}

int CCLuaEngine::executeString(const char* codes)
{
    return m_stack->executeString(codes);
}

int CCLuaEngine::executeScriptFile(const char* filename)
{
    return m_stack->executeScriptFile(filename);
}

int CCLuaEngine::executeGlobalFunction(const char* functionName, int numArgs)
{
    return m_stack->executeGlobalFunction(functionName, numArgs);
}

// Converts the event to a Lua table once and calls each listener of the kind with it as the only
// argument. Handler results are ignored; executeNodeTouchEvent has its own loop because it needs
// them.
void CCLuaEngine::dispatchTableEvent(CCScriptEventDispatcher* target, int kind, const CCLuaValueDict& event)
{
    // push reports how many values it left. With fewer than one there is no table to hand out.
    if (m_stack->push([&event](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(event); }) < 1)
        return;
    const int table = lua_gettop(m_stack->getLuaState());
    forEachListener(target, kind, [this, table](CCScriptHandlePair* p) {
        // The call uses up its argument, so the table is pushed again for each listener while the
        // original stays at its index.
        m_stack->copyValue(table);
        m_stack->executeFunctionByHandler(p->listener, 1);
        // Drops whatever the call left behind, so that the next listener starts from the same
        // height.
        m_stack->settop(table);
    });
    // Removes the event table as well, returning to the height from before the push.
    m_stack->settop(table - 1);
}

int CCLuaEngine::executeNodeEvent(CCNode* pNode, int nAction)
{
    // The position is the action number: 0 gives "enter" and 4 gives "cleanup". Other numbers are
    // ignored.
    static const char* const names[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart",
                                        "cleanup"};
    if (nAction < 0 || nAction > 4)
        return 0;
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue(names[nAction]);
    dispatchTableEvent(pNode, NODE_EVENT, event);
    return 0;
}

int CCLuaEngine::executeNodeEnterFrameEvent(CCNode* pNode, float dt)
{
    // Listeners get the frame time as a plain number, without an event table.
    forEachListener(pNode, NODE_ENTER_FRAME_EVENT, [this, dt](CCScriptHandlePair* p) {
        m_stack->callHandler(p->listener, [dt](CCLuaPushScope& lua) { lua.pushFloat(dt); });
    });
    return 0;
}

int CCLuaEngine::executeMenuItemEvent(CCMenuItem* pMenuItem)
{
    // Each listener gets the tag first and then the item, so one handler can tell several items
    // apart. A null item is not dereferenced, since the visit is skipped for it.
    forEachListener(pMenuItem, MENU_ITEM_CLICKED_EVENT, [this, pMenuItem](CCScriptHandlePair* p) {
        m_stack->callHandler(p->listener, [pMenuItem](CCLuaPushScope& lua) {
            lua.pushInt(pMenuItem->getTag());
            lua.pushCCObject(pMenuItem, "CCMenuItem");
        });
    });
    return 0;
}

int CCLuaEngine::executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName,
                                          CCObject* obj)
{
    if (!pNotificationCenter)
        return 0;
    const int nHandler = pNotificationCenter->getObserverHandlerByName(pszName);
    // An id of 0 means that there is no script handler to call for this name.
    if (!nHandler)
        return 0;
    CCObjectHold holdObject(obj);
    return m_stack->callHandler(nHandler, [&](CCLuaPushScope& lua) {
        lua.pushString(pszName);
        // A missing object is passed as nil, so the handler gets two arguments either way.
        if (obj)
            lua.pushCCObject(obj, "CCObject");
        else
            lua.pushNil();
    });
}

int CCLuaEngine::executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget)
{
    const int nHandler = pAction ? pAction->getScriptHandler() : 0;
    if (!nHandler)
        return 0;
    // The handler may stop the action or free its node: both live until it returns.
    CCObjectHold holdAction(pAction);
    CCObjectHold holdTarget(pTarget);
    return m_stack->callHandler(nHandler, [pTarget](CCLuaPushScope& lua) {
        // Without a target the handler is called with no arguments.
        if (pTarget)
            lua.pushCCObject(pTarget, "CCNode");
    });
}

int CCLuaEngine::executeSchedule(int nHandler, float dt, CCNode* pNode)
{
    // The handler id alone identifies what to call, so the node is not used.
    CC_UNUSED_PARAM(pNode);
    if (!nHandler)
        return 0;
    return m_stack->callHandler(nHandler, [dt](CCLuaPushScope& lua) { lua.pushFloat(dt); });
}

// Sends a whole set of touches as one event. Touches with ids 0 and 1 appear as points["0"] and
// points["1"], each with its id and positions. The result is 1 for a valid event type, whatever
// the listeners return, and 0 for an unknown one.
int CCLuaEngine::executeNodeTouchesEvent(CCNode* pNode, int eventType, CCSet* pTouches, int phase)
{
    if (eventType < 0 || eventType > 5)
        return 0;
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue(kTouchNames[eventType]);
    event["mode"] = CCLuaValue::intValue(kCCTouchesAllAtOnce);
    event["phase"] = CCLuaValue::stringValue(phaseName(phase));
    CCLuaValueDict points;
    // A null set still sends the event, with an empty points table.
    if (pTouches)
    {
        // Enough for the longest 32-bit value, -2147483648, which takes 11 characters and a
        // terminator.
        char id[16];
        for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it)
        {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            snprintf(id, sizeof(id), "%d", touch->getID());
            CCLuaValueDict point;
            point["id"] = CCLuaValue::stringValue(id);
            putTouchPoints(point, touch);
            points[id] = CCLuaValue::dictValue(point);
        }
    }
    event["points"] = CCLuaValue::dictValue(points);
    dispatchTableEvent(pNode, phase == 0 ? NODE_TOUCH_CAPTURE_EVENT : NODE_TOUCH_EVENT, event);
    return 1;
}

// Sends one touch to the node's listeners and returns 1 unless one of them refuses it. Unlike the
// touch-set method it reads each handler's result, so it walks the listeners itself.
int CCLuaEngine::executeNodeTouchEvent(CCNode* pNode, int eventType, CCTouch* pTouch, int phase)
{
    CCAssertOrReturn(eventType >= 0 && eventType <= 3, "INVALID touch event", 0);
    CCAssertOrReturn(pTouch, "INVALID touch event", 0);
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue(kTouchNames[eventType]);
    event["mode"] = CCLuaValue::intValue(kCCTouchesOneByOne);
    event["phase"] = CCLuaValue::stringValue(phaseName(phase));
    putTouchPoints(event, pTouch);

    const int kind = phase == 0 ? NODE_TOUCH_CAPTURE_EVENT : NODE_TOUCH_EVENT;
    // Stays 1 when nobody listens or the table cannot be pushed, so the touch counts as accepted.
    int ret = 1;
    if (m_stack->push([&event](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(event); }) < 1)
        return ret;
    const int table = lua_gettop(m_stack->getLuaState());
    forEachListener(pNode, kind, [&](CCScriptHandlePair* p) {
        // A refusal lasts until the next "began", which lets the listener hear touches again.
        if (eventType == 0)
            p->enabled = true;
        if (p->enabled)
        {
            m_stack->copyValue(table);
            // The remaining listeners are still called after a refusal, and none of them can set
            // ret back to 1. If two target listeners return 0 and then 1 on "began", the first is
            // disabled and the method returns 0.
            if (m_stack->executeFunctionByHandler(p->listener, 1) == 0)
            {
                // A refusal: the capture phase keeps the touch from the target, a target
                // listener that refuses "began" hears nothing more of the touch.
                if (phase == 0 && (eventType == 0 || eventType == 1))
                {
                    // Capture listeners can refuse on "moved" as well as on "began", and they stay
                    // enabled afterwards.
                    ret = 0;
                }
                else if (phase == 1 && eventType == 0)
                {
                    p->enabled = false;
                    ret = 0;
                }
            }
        }
        // Also runs for a disabled listener, where the height is already right.
        m_stack->settop(table);
    });
    m_stack->settop(table - 1);
    return ret;
}

int CCLuaEngine::executeLayerKeypadEvent(CCLayer* pLayer, int eventType)
{
    // Only the back and menu keys reach scripts; other types end here without an event.
    const char* key = eventType == kTypeBackClicked ? "back" : eventType == kTypeMenuClicked ? "menu" : nullptr;
    if (!key)
        return 0;
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue("clicked");
    event["key"] = CCLuaValue::stringValue(key);
    dispatchTableEvent(pLayer, KEYPAD_EVENT, event);
    return 0;
}

int CCLuaEngine::executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue)
{
    if (!pAccelerationValue)
        return 0;
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue("changed");
    // The components and the timestamp are narrowed to float, the number type used for these table
    // fields.
    event["x"] = CCLuaValue::floatValue(static_cast<float>(pAccelerationValue->x));
    event["y"] = CCLuaValue::floatValue(static_cast<float>(pAccelerationValue->y));
    event["z"] = CCLuaValue::floatValue(static_cast<float>(pAccelerationValue->z));
    event["timestamp"] = CCLuaValue::floatValue(static_cast<float>(pAccelerationValue->timestamp));
    dispatchTableEvent(pLayer, ACCELERATE_EVENT, event);
    return 0;
}

// Passes the event name and then its source, pushed under the given class name or as "CCObject"
// when there is none. Without a source the handler gets the name alone.
int CCLuaEngine::executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource,
                              const char* pEventSourceClassName)
{
    CCObjectHold holdSource(pEventSource);
    return m_stack->callHandler(nHandler, [&](CCLuaPushScope& lua) {
        lua.pushString(pEventName);
        if (pEventSource)
            lua.pushCCObject(pEventSource, pEventSourceClassName ? pEventSourceClassName : "CCObject");
    });
}

// Spreads the array over the handler's arguments. The value classes tested below become plain Lua
// values, and anything else is pushed as a "CCObject".
int CCLuaEngine::executeEventWithArgs(int nHandler, CCArray* pArgs)
{
    if (!pArgs)
        return 0;
    CCObjectHold holdArgs(pArgs);
    return m_stack->callHandler(nHandler, [pArgs](CCLuaPushScope& lua) {
        // Lua guarantees a C function only 20 free stack slots, so a longer list has to ask for
        // space before pushing.
        if (!lua_checkstack(lua.state(), static_cast<int>(pArgs->count()) + 2))
            luaL_error(lua.state(), "no stack space for %d arguments", static_cast<int>(pArgs->count()));
        for (unsigned int i = 0; i < pArgs->count(); ++i)
        {
            CCObject* arg = pArgs->objectAtIndex(i);
            // A null entry is skipped, not pushed as nil, so later arguments move up: with three
            // entries and the middle one null, the third becomes the handler's second argument.
            if (!arg)
                continue;
            if (CCInteger* v = dynamic_cast<CCInteger*>(arg))
                lua.pushInt(v->getValue());
            else if (CCString* s = dynamic_cast<CCString*>(arg))
                lua.pushString(s->getCString());
            else if (CCDouble* d = dynamic_cast<CCDouble*>(arg))
                lua.pushFloat(static_cast<float>(d->getValue()));
            else if (CCFloat* f = dynamic_cast<CCFloat*>(arg))
                lua.pushFloat(f->getValue());
            else if (CCBool* b = dynamic_cast<CCBool*>(arg))
                lua.pushBoolean(b->getValue());
            else
                lua.pushCCObject(arg, "CCObject");
        }
    });
}

bool CCLuaEngine::handleAssert(const char* msg)
{
    // Raises a Lua error (and does not return) while an engine-initiated call runs.
    return m_stack ? m_stack->handleAssert(msg) : false;
}

// Calls the global Lua function __onParseConfig with the type and the text, and returns true for a
// non-zero result. When there is no such function, that is logged and the result stays false.
bool CCLuaEngine::parseConfig(ConfigType type, const std::string& str)
{
    lua_State* L = m_stack->getLuaState();
    // The height is restored at the end whether or not the call took place.
    const int top = lua_gettop(L);
    bool ret = false;
    // The three expected values are the function, the type and the text; with any other count the
    // call is not made.
    if (m_stack->push([&](CCLuaPushScope& lua) {
            lua_getglobal(lua.state(), "__onParseConfig");
            if (!lua_isfunction(lua.state(), -1))
            {
                CCLog("[LUA ERROR] name '%s' does not represent a Lua function", "__onParseConfig");
                lua_settop(lua.state(), 0);
                return;
            }
            lua.pushInt(static_cast<int>(type));
            lua.pushString(str.c_str(), static_cast<int>(str.size()));
        }) == 3)
    {
        // Counts the two arguments only, not the function beneath them.
        ret = m_stack->executeFunction(2) != 0;
    }
    lua_settop(L, top);
    return ret;
}

// The view keeps a handler id per event type, and 0 means none. Scroll, zoom and cell events
// return the handler's result, while size and count queries also pass pResultArray on for the
// values the handler returns.
int CCLuaEngine::executeTableViewEvent(int nEventType, extension::CCTableView* pTableView, void* pValue,
                                       CCArray* pResultArray)
{
    using extension::CCTableView;
    if (!pTableView)
        return 0;
    const int nHandler = pTableView->getScriptHandler(nEventType);
    if (nHandler == 0)
        return 0;
    // The handler may drop the view, so it is held until the event has been dealt with.
    CCObjectHold holdView(pTableView);
    switch (nEventType)
    {
    case CCTableView::kTableViewScroll:
    case CCTableView::kTableViewZoom:
        return m_stack->callHandler(nHandler,
                                    [pTableView](CCLuaPushScope& lua) { lua.pushCCObject(pTableView, "CCTableView"); });
    case CCTableView::kTableCellTouched:
    case CCTableView::kTableCellHighLight:
    case CCTableView::kTableCellUnhighLight:
    case CCTableView::kTableCellWillRecycle:
    {
        // What pValue points to depends on the event type: a cell here, an unsigned index for the
        // size queries below, and nothing that is read for the others.
        extension::CCTableViewCell* cell = static_cast<extension::CCTableViewCell*>(pValue);
        CCObjectHold holdCell(cell);
        return m_stack->callHandler(nHandler, [pTableView, cell](CCLuaPushScope& lua) {
            lua.pushCCObject(pTableView, "CCTableView");
            lua.pushCCObject(cell, "CCTableViewCell");
        });
    }
    case CCTableView::kTableCellSizeForIndex:
    case CCTableView::kTableCellSizeAtIndex:
    {
        if (!pValue)
            return 0;
        const int index = static_cast<int>(*static_cast<unsigned int*>(pValue));
        const int numArgs = m_stack->push([pTableView, index](CCLuaPushScope& lua) {
            lua.pushCCObject(pTableView, "CCTableView");
            lua.pushInt(index);
        });
        // A negative count means the arguments could not be pushed, so the handler is not called.
        // kTableCellSizeForIndex asks for two return values, kTableCellSizeAtIndex for one.
        return numArgs < 0 ? 0
                           : m_stack->executeFunctionReturnArray(
                                 nHandler, numArgs, nEventType == CCTableView::kTableCellSizeForIndex ? 2 : 1,
                                 pResultArray);
    }
    case CCTableView::kNumberOfCellsInTableView:
    {
        const int numArgs =
            m_stack->push([pTableView](CCLuaPushScope& lua) { lua.pushCCObject(pTableView, "CCTableView"); });
        // A single return value is requested here, under the same rule for a failed push.
        return numArgs < 0 ? 0 : m_stack->executeFunctionReturnArray(nHandler, numArgs, 1, pResultArray);
    }
    default:
        return 0;
    }
}

void CCLuaEngine::addSearchPath(const char* path)
{
    m_stack->addSearchPath(path);
}

void CCLuaEngine::addLuaLoader(lua_CFunction func)
{
    m_stack->addLuaLoader(func);
}

NS_CC_END
