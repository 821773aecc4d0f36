#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTARTUP_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTARTUP_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/**
 * Creates and installs the Lua engine, makes the start script's directory and its parent
 * searchable, sets the Lua global __LUA_STARTUP_FILE__ to the script's full path, records the
 * precompiled files the game's folder holds (recordGameFolder) and runs the script.
 * The application delegate calls this once at launch.
 */
void CCLuaRunStartScript(const char* startScript = "scripts/main.lua");

NS_CC_END

#endif
