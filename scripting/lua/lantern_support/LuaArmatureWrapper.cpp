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
    stack->pushCCObject(armature, "CCArmature");
    stack->pushInt(movementType);
    stack->pushString(movementID ? movementID : "");
    stack->executeFunctionByHandler(m_handler, 3);
    stack->clean();
}

void LuaArmatureWrapper::frameEventCallback(extension::CCBone* bone, const char* eventName, int originFrameIndex,
                                            int currentFrameIndex)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    CCObjectHold holdBone(bone);
    stack->pushCCObject(bone, "CCBone");
    stack->pushString(eventName ? eventName : "");
    stack->pushInt(originFrameIndex);
    stack->pushInt(currentFrameIndex);
    stack->executeFunctionByHandler(m_handler, 4);
    stack->clean();
}

void LuaArmatureWrapper::addArmatureFileInfoAsyncCallback(float percent)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    stack->pushFloat(percent);
    stack->executeFunctionByHandler(m_handler, 1);
    stack->clean();
}

NS_CC_END
