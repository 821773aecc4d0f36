/*
 * Turns native armature callbacks into calls of one Lua function, held as a handler id where 0
 * means none. A callback needs both a handler and the stack of a running Lua engine, and drops the
 * event otherwise. It then pushes its arguments in the order in which the Lua function receives
 * them. Setting another id or destroying the wrapper gives the old id back to the engine.
 */
#include "scripting/lua/lantern_support/LuaArmatureWrapper.h"

#include "cocoa/CCObjectHold.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/LuaStudioEventListener.h"

NS_CC_BEGIN

LuaArmatureWrapper::LuaArmatureWrapper() : m_handler(0) {}

LuaArmatureWrapper::~LuaArmatureWrapper()
{
    luaStudioReleaseHandler(m_handler);
}

void LuaArmatureWrapper::setHandler(int handler)
{
    // Setting the id already held must not release it, since the wrapper goes on calling it.
    if (handler != m_handler)
        luaStudioReleaseHandler(m_handler);
    m_handler = handler;
}

void LuaArmatureWrapper::movementEventCallback(extension::CCArmature* armature, int movementType,
                                               const char* movementID)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    // The handler may free the armature: it lives until the handler returns.
    CCObjectHold holdArmature(armature);
    stack->callHandler(m_handler, [&](CCLuaPushScope& lua) {
        lua.pushCCObject(armature, "CCArmature");
        lua.pushInt(movementType);
        // A null name reaches Lua as an empty string, so the handler still gets three arguments.
        lua.pushString(movementID ? movementID : "");
    });
}

void LuaArmatureWrapper::frameEventCallback(extension::CCBone* bone, const char* eventName, int originFrameIndex,
                                            int currentFrameIndex)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    CCObjectHold holdBone(bone);
    stack->callHandler(m_handler, [&](CCLuaPushScope& lua) {
        lua.pushCCObject(bone, "CCBone");
        lua.pushString(eventName ? eventName : "");
        lua.pushInt(originFrameIndex);
        lua.pushInt(currentFrameIndex);
    });
}

void LuaArmatureWrapper::addArmatureFileInfoAsyncCallback(float percent)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    stack->callHandler(m_handler, [percent](CCLuaPushScope& lua) { lua.pushFloat(percent); });
}

NS_CC_END
