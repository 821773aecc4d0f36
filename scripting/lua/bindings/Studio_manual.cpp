/*
 * Connects Lua functions to native Studio callbacks and converts layout margins to and from Lua
 * tables. A callback setter checks its arguments, wraps the Lua function at argument 2 in a
 * forwarder object, stores that forwarder in the target's script-object dictionary and then
 * registers it with the target under a member-function selector. The loading functions build a
 * forwarder too, but pass it straight to the data manager. The bindings are plain lua_CFunctions
 * that reach scripts through the table in register_all_lantern_studio_manual, where the row order
 * matters for the overloaded loader name.
 */
#include "scripting/lua/bindings/Studio_manual.h"

#include <string>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayoutParameter.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "scripting/lua/lantern_support/LuaActionTimelineWrapper.h"
#include "scripting/lua/lantern_support/LuaArmatureWrapper.h"
#include "scripting/lua/lantern_support/LuaStudioEventListener.h"
#include "scripting/lua/bindings/Lantern_manual.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

using lantern::CCDictionary;
using lantern::CCObject;
using lantern::LuaActionTimelineWrapper;
using lantern::LuaArmatureWrapper;
using lantern::LuaStudioEventListener;
using lantern::extension::CCArmatureAnimation;
using lantern::extension::CCArmatureDataManager;
using studio::timeline::ActionTimeline;
namespace ui = lantern::ui;

namespace {

/** Self of `type`, a handler function at 2 and nothing more; the non-null self. */
template <class T>
T* handlerArguments(lua_State* L, const char* type, const char* name)
{
    // The checks stop at the first failure, so err describes that argument. Self is fetched last,
    // once its type, the handler and the argument count have been checked.
    luab_CheckError err;
    if (!(luab_isusertype(L, 1, type, 0, &err) && luabfix_isfunction(L, 2, "LUA_FUNCTION", 0, &err) &&
          luab_isnoobj(L, 3, &err)))
        luab_functionerror(L, name, &err);
    return luab_liveself<T>(L, name);
}

/** Keeps `forwarder` in the object's script-object dictionary under `key`, replacing the earlier one. */
template <class T>
void keep(T* object, CCObject* forwarder, const char* key)
{
    CCDictionary* dict = object->getScriptObjectDict();
    // The dictionary is made on first need. Later calls reuse it, so forwarders under different
    // keys stay side by side.
    if (!dict)
    {
        dict = CCDictionary::create();
        object->setScriptObjectDict(dict);
    }
    // The dictionary retains what it stores, which keeps the forwarder alive after the autorelease
    // pool lets go of it.
    dict->setObject(forwarder, key);
}

/** A widget listener holding the handler at argument 2, kept by the widget under `key`. */
template <class T>
LuaStudioEventListener* widgetListener(lua_State* L, const char* type, const char* name, const char* key, T** widget)
{
    *widget = handlerArguments<T>(L, type, name);
    LuaStudioEventListener* listener = LuaStudioEventListener::create();
    // luaL_error leaves through a Lua error and does not return, so the code below can rely on
    // having a listener.
    if (!listener)
        luaL_error(L, "LuaStudioEventListener create fail\n");
    // The function is referenced only after the listener exists, so a failed creation leaves no
    // reference behind.
    listener->setHandler(luabfix_ref_function(L, 2, 0));
    keep(*widget, listener, key);
    return listener;
}

// Generates one binding per widget class. Class supplies both the C++ type and the Lua type name,
// and Name both the native method and the name used in errors, so CheckBox with
// addEventListenerCheckBox gives luab_Studio_CheckBox_addEventListenerCheckBox. The selectors all
// point to eventCallbackFunc; the cast adapts it to the type that the widget's method takes.
#define LANTERN_WIDGET_LISTENER(Class, Name, Key, Selector)                                            \
    int luab_Studio_##Class##_##Name(lua_State* L)                                                     \
    {                                                                                                  \
        ui::Class* widget = nullptr;                                                                   \
        LuaStudioEventListener* listener = widgetListener<ui::Class>(L, #Class, #Name, Key, &widget); \
        widget->Name(listener, (ui::Selector)(&LuaStudioEventListener::eventCallbackFunc));            \
        return 0;                                                                                      \
    }

// The keys differ from row to row, so an object that accepts several of these listeners keeps them
// all, while setting the same kind again replaces just that one.
LANTERN_WIDGET_LISTENER(Widget, addTouchEventListener, "widgetTouchEvent", SEL_TouchEvent)
LANTERN_WIDGET_LISTENER(CheckBox, addEventListenerCheckBox, "checkBoxEventListener", SEL_SelectedStateEvent)
LANTERN_WIDGET_LISTENER(Slider, addEventListenerSlider, "sliderEventListener", SEL_SlidPercentChangedEvent)
LANTERN_WIDGET_LISTENER(TextField, addEventListenerTextField, "textfieldEventListener", SEL_TextFieldEvent)
LANTERN_WIDGET_LISTENER(PageView, addEventListenerPageView, "pageViewEventListener", SEL_PageViewEvent)
LANTERN_WIDGET_LISTENER(ScrollView, addEventListenerScrollView, "scrollViewEventListener", SEL_ScrollViewEvent)
LANTERN_WIDGET_LISTENER(ListView, addEventListenerListView, "listViewEventListener", SEL_ListViewEvent)

#undef LANTERN_WIDGET_LISTENER

int luab_Studio_LayoutParameter_setMargin(lua_State* L)
{
    // Takes a table such as {left=5, top=3} and sets Margin(5, 3, 0, 0): a side left out becomes 0
    // instead of keeping its previous value.
    luab_CheckError err;
    if (!(luab_isusertype(L, 1, "LayoutParameter", 0, &err) && luab_istable(L, 2, 0, &err) &&
          luab_isnoobj(L, 3, &err)))
        luab_functionerror(L, "setMargin", &err);
    ui::LayoutParameter* parameter = luab_liveself<ui::LayoutParameter>(L, "setMargin");
    float sides[4] = {0, 0, 0, 0};
    // The names follow the argument order of ui::Margin below, and sides uses the same index.
    const char* const names[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i)
    {
        lua_getfield(L, 2, names[i]);
        // Only nil counts as missing. lua_tonumber turns a numeric string into its number and
        // other non-numbers into 0.
        if (!lua_isnil(L, -1))
            sides[i] = static_cast<float>(lua_tonumber(L, -1));
        // Drops the field value, so the loop leaves the stack at the height it had before.
        lua_pop(L, 1);
    }
    parameter->setMargin(ui::Margin(sides[0], sides[1], sides[2], sides[3]));
    return 0;
}

// Returns a new table with the keys that setMargin reads, so a script can change one field and
// pass the table back.
int luab_Studio_LayoutParameter_getMargin(lua_State* L)
{
    ui::LayoutParameter* parameter = luab_selfonly<ui::LayoutParameter>(L, "LayoutParameter", "getMargin");
    const ui::Margin& margin = parameter->getMargin();
    // No array part and room for four named fields, so filling the table needs no regrowth.
    lua_createtable(L, 0, 4);
    const float sides[4] = {margin.left, margin.top, margin.right, margin.bottom};
    const char* const names[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i)
    {
        lua_pushnumber(L, sides[i]);
        // lua_setfield pops the number, which puts the table back on top for the next round and,
        // after the last one, leaves it as the single result.
        lua_setfield(L, -2, names[i]);
    }
    return 1;
}

// Creates the forwarder used by both the animation setters and the loaders. lo is the stack index
// of the Lua function: 2 for the setters, 3 or 5 for the loaders.
LuaArmatureWrapper* armatureWrapper(lua_State* L, int lo)
{
    // With nothrow a failed allocation comes back as null and becomes a Lua error, not a C++
    // exception crossing Lua's frames.
    LuaArmatureWrapper* wrapper = new (std::nothrow) LuaArmatureWrapper();
    if (!wrapper)
        luaL_error(L, "LuaArmatureWrapper create fail\n");
    // The autorelease pool now owns the wrapper, so whoever needs it longer must have something
    // retain it; the animation setters use keep for that.
    wrapper->autorelease();
    wrapper->setHandler(luabfix_ref_function(L, lo, 0));
    return wrapper;
}

// The key "moveEvent" differs from the one the frame-event setter uses, so an animation can hold a
// handler of each kind and neither setter drops the other's wrapper.
int luab_Studio_CCArmatureAnimation_setMovementEventCallFunc(lua_State* L)
{
    CCArmatureAnimation* animation =
        handlerArguments<CCArmatureAnimation>(L, "CCArmatureAnimation", "setMovementEventCallFunc");
    LuaArmatureWrapper* wrapper = armatureWrapper(L, 2);
    keep(animation, wrapper, "moveEvent");
    animation->setMovementEventCallFunc(
        wrapper, (lantern::extension::SEL_MovementEventCallFunc)(&LuaArmatureWrapper::movementEventCallback));
    return 0;
}

// Follows the same steps as the movement setter, with its own key and its own callback on the
// wrapper.
int luab_Studio_CCArmatureAnimation_setFrameEventCallFunc(lua_State* L)
{
    CCArmatureAnimation* animation =
        handlerArguments<CCArmatureAnimation>(L, "CCArmatureAnimation", "setFrameEventCallFunc");
    LuaArmatureWrapper* wrapper = armatureWrapper(L, 2);
    keep(animation, wrapper, "frameEvent");
    animation->setFrameEventCallFunc(
        wrapper, (lantern::extension::SEL_FrameEventCallFunc)(&LuaArmatureWrapper::frameEventCallback));
    return 0;
}

/** A path argument: a string; nil is refused as a missing string rather than passed on as null. */
bool isPath(lua_State* L, int lo, luab_CheckError* err)
{
    // The nil test matters because lua_tostring gives null for nil, and the loaders build a
    // std::string directly from its result, which is undefined for a null pointer.
    return luab_isnotnil(L, lo, "string", err) && luab_isstring(L, lo, 0, err);
}

// The name reported in argument errors. Scripts call the function as addArmatureFileInfoAsync, the
// name in the registration table.
const char kAsyncName[] = "addArmatureFileInfoAsyncCallFunc";

CCArmatureDataManager* asyncManager(lua_State* L)
{
    return luab_liveself<CCArmatureDataManager>(L, kAsyncName);
}

// One-path form: manager, config path, handler. It also receives the calls that fail the
// three-path checks, so its error is the one reported when neither form fits.
int luab_Studio_CCArmatureDataManager_addArmatureFileInfoAsync00(lua_State* L)
{
    luab_CheckError err;
    if (!(luab_isusertype(L, 1, "CCArmatureDataManager", 0, &err) && isPath(L, 2, &err) &&
          luabfix_isfunction(L, 3, "LUA_FUNCTION", 0, &err) && luab_isnoobj(L, 4, &err)))
        luab_functionerror(L, kAsyncName, &err);
    CCArmatureDataManager* manager = asyncManager(L);
    // Copies the text out of the Lua string, so the path does not depend on the stack while the
    // wrapper is made.
    const std::string config = lua_tostring(L, 2);
    LuaArmatureWrapper* wrapper = armatureWrapper(L, 3);
    manager->addArmatureFileInfoAsync(config.c_str(), wrapper,
                                      schedule_selector(LuaArmatureWrapper::addArmatureFileInfoAsyncCallback));
    return 0;
}

// Three-path form: manager, image, plist, config, handler. A call such as (manager, "a.json", f)
// fails at argument 3, which is a function and not a path, and goes on to the one-path form with
// its arguments still in place.
int luab_Studio_CCArmatureDataManager_addArmatureFileInfoAsync01(lua_State* L)
{
    luab_CheckError err;
    if (!(luab_isusertype(L, 1, "CCArmatureDataManager", 0, &err) && isPath(L, 2, &err) && isPath(L, 3, &err) &&
          isPath(L, 4, &err) && luabfix_isfunction(L, 5, "LUA_FUNCTION", 0, &err) && luab_isnoobj(L, 6, &err)))
        return luab_Studio_CCArmatureDataManager_addArmatureFileInfoAsync00(L);
    CCArmatureDataManager* manager = asyncManager(L);
    const std::string image = lua_tostring(L, 2);
    const std::string plist = lua_tostring(L, 3);
    const std::string config = lua_tostring(L, 4);
    LuaArmatureWrapper* wrapper = armatureWrapper(L, 5);
    manager->addArmatureFileInfoAsync(image.c_str(), plist.c_str(), config.c_str(), wrapper,
                                      schedule_selector(LuaArmatureWrapper::addArmatureFileInfoAsyncCallback));
    return 0;
}

int luab_Studio_ActionTimeline_setFrameEventCallFunc(lua_State* L)
{
    ActionTimeline* timeline = handlerArguments<ActionTimeline>(L, "ActionTimeline", "setFrameEventCallFunc");
    // Built here and not through armatureWrapper because the timeline needs a different forwarder
    // class; creation, autorelease and handler reference follow the same order.
    LuaActionTimelineWrapper* wrapper = new (std::nothrow) LuaActionTimelineWrapper();
    if (!wrapper)
        luaL_error(L, "LuaActionTimelineWrapper create fail\n");
    wrapper->autorelease();
    wrapper->setHandler(luabfix_ref_function(L, 2, 0));
    // clearFrameEventCallFunc removes this same key. The two must agree, or the wrapper of a
    // cleared handler would stay in the dictionary.
    keep(timeline, wrapper, "frameEvent");
    timeline->setFrameEventCallFunc(wrapper, (studio::timeline::SEL_FrameEventCallFunc)(&LuaActionTimelineWrapper::frameEventCallback));
    return 0;
}

// Undoes setFrameEventCallFunc on both sides: the dictionary entry that keeps the wrapper and the
// timeline's own registration. Without a dictionary the first part is skipped and the registration
// is still cleared.
int luab_Studio_ActionTimeline_clearFrameEventCallFunc(lua_State* L)
{
    ActionTimeline* timeline = luab_selfonly<ActionTimeline>(L, "ActionTimeline", "clearFrameEventCallFunc");
    if (CCDictionary* dict = timeline->getScriptObjectDict())
        dict->removeObjectForKey("frameEvent");
    timeline->clearFrameEventCallFunc();
    return 0;
}

}  // namespace

int register_all_lantern_studio_manual(lua_State* L)
{
    // One function to add: the Lua class name, the name scripts call and the C function behind it.
    struct Row
    {
        const char* type;
        const char* name;
        lua_CFunction function;
    };
    // The three-path addArmatureFileInfoAsync comes last: it wins and falls back to the one-path form.
    const Row rows[] = {
        {"Widget", "addTouchEventListener", luab_Studio_Widget_addTouchEventListener},
        {"CheckBox", "addEventListenerCheckBox", luab_Studio_CheckBox_addEventListenerCheckBox},
        {"Slider", "addEventListenerSlider", luab_Studio_Slider_addEventListenerSlider},
        {"TextField", "addEventListenerTextField", luab_Studio_TextField_addEventListenerTextField},
        {"PageView", "addEventListenerPageView", luab_Studio_PageView_addEventListenerPageView},
        {"ScrollView", "addEventListenerScrollView", luab_Studio_ScrollView_addEventListenerScrollView},
        {"ListView", "addEventListenerListView", luab_Studio_ListView_addEventListenerListView},
        {"LayoutParameter", "setMargin", luab_Studio_LayoutParameter_setMargin},
        {"LayoutParameter", "getMargin", luab_Studio_LayoutParameter_getMargin},
        {"CCArmatureAnimation", "setMovementEventCallFunc", luab_Studio_CCArmatureAnimation_setMovementEventCallFunc},
        {"CCArmatureAnimation", "setFrameEventCallFunc", luab_Studio_CCArmatureAnimation_setFrameEventCallFunc},
        {"CCArmatureDataManager", "addArmatureFileInfoAsync",
         luab_Studio_CCArmatureDataManager_addArmatureFileInfoAsync00},
        {"CCArmatureDataManager", "addArmatureFileInfoAsync",
         luab_Studio_CCArmatureDataManager_addArmatureFileInfoAsync01},
        {"ActionTimeline", "setFrameEventCallFunc", luab_Studio_ActionTimeline_setFrameEventCallFunc},
        {"ActionTimeline", "clearFrameEventCallFunc", luab_Studio_ActionTimeline_clearFrameEventCallFunc},
    };
    for (const Row& row : rows)
    {
        // A luaL_Reg list ends with a null pair, so each row is passed as a list of one. Going row
        // by row keeps the table's order, on which the overloaded loader depends.
        const luaL_Reg functions[] = {{row.name, row.function}, {nullptr, nullptr}};
        luab_Lantern_extendClass(L, row.type, functions);
    }
    return 0;
}
