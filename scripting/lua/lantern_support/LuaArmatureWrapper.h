#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAARMATUREWRAPPER_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAARMATUREWRAPPER_H

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN
class CCArmature;
class CCBone;
NS_CC_EXT_END

NS_CC_BEGIN

/**
 * Forwards an armature animation's movement and frame events, or the progress of an
 * asynchronous armature load, to a Lua handler. The handler id is released when replaced or
 * destroyed.
 */
class LuaArmatureWrapper : public CCObject
{
public:
    LuaArmatureWrapper();
    virtual ~LuaArmatureWrapper();

    void setHandler(int handler);
    int getHandler() const { return m_handler; }

    void movementEventCallback(extension::CCArmature* armature, int movementType, const char* movementID);
    void frameEventCallback(extension::CCBone* bone, const char* eventName, int originFrameIndex,
                            int currentFrameIndex);
    void addArmatureFileInfoAsyncCallback(float percent);

private:
    int m_handler;
};

NS_CC_END

#endif
