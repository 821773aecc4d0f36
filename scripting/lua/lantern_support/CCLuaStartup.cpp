#include "scripting/lua/lantern_support/CCLuaStartup.h"

#include <string>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/LuaChunkLoading.h"

NS_CC_BEGIN

void CCLuaRunStartScript(const char* startScript)
{
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCLuaStack* stack = engine->getLuaStack();

    std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(startScript);
    for (std::string::size_type pos = path.find('\\'); pos != std::string::npos; pos = path.find('\\'))
        path.replace(pos, 1, "/");

    const std::string::size_type slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
    {
        const std::string dir = path.substr(0, slash);
        stack->addSearchPath(dir.c_str());
        const std::string::size_type parent = dir.find_last_of("/\\");
        if (parent != std::string::npos)
            stack->addSearchPath(dir.substr(0, parent).c_str());
    }

    // Set through the API: a path holding quotes or backslashes must not become Lua source.
    stack->push([&path](CCLuaPushScope& lua) {
        lua_pushlstring(lua.state(), path.data(), path.size());
        lua_setglobal(lua.state(), "__LUA_STARTUP_FILE__");
    });

    const std::string rule(48, '-');
    CCLogDebug("%s", rule.c_str());
    CCLogDebug("LOAD LUA FILE: %s", path.c_str());
    CCLogDebug("%s", rule.c_str());
    // What the game's folder holds now is what the game shipped: bytecode a script writes there
    // later does not load.
    lantern::recordGameFolder();
    engine->executeScriptFile(path.c_str());
}

NS_CC_END
