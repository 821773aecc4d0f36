#include "sources/AppDelegate.h"

#include <lua.hpp>

#include <memory>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "support/CCNotificationCenter.h"

USING_NS_CC;

namespace {

const char* const kStartScript = "scripts/main.lua";
const char* const kStartFileGlobal = "__LUA_STARTUP_FILE__";
const char* const kTracebackGlobal = "__G__TRACKBACK__";

bool* s_errorFlag = nullptr;

// Error handler used while the start script runs when the game has none of its own.
int startScriptTraceback(lua_State* L)
{
    if (s_errorFlag) {
        *s_errorFlag = true;
    }
    const char* text = lua_tostring(L, 1);
    CCLog("[LUA ERROR] %s", text ? text : "(error object is not a string)");
    return 1;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    CC_SAFE_RELEASE(m_stack);
}

std::string AppDelegate::normalizeStartPath(const std::string& path)
{
    std::string out = path;
    for (size_t pos = out.find('\\'); pos != std::string::npos; pos = out.find('\\', pos + 1)) {
        out[pos] = '/';
    }
    return out;
}

bool AppDelegate::applicationDidFinishLaunching()
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setAnimationInterval(1.0 / 60);

    m_stack = CCLuaStack::create();
    CC_SAFE_RETAIN(m_stack);
    if (!m_stack) {
        m_startFailed = true;
        return true;
    }

    std::string path = normalizeStartPath(CCFileUtils::sharedFileUtils()->fullPathForFilename(kStartScript));
    size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        std::string dir = path.substr(0, slash);
        m_stack->addSearchPath(dir.c_str());
        size_t parent = dir.find_last_of("/\\");
        if (parent != std::string::npos) {
            m_stack->addSearchPath(dir.substr(0, parent).c_str());
        }
    }
    // Set through the API: a path holding quotes or line breaks stays a plain string.
    lua_State* L = m_stack->getLuaState();
    lua_pushlstring(L, path.data(), path.size());
    lua_setglobal(L, kStartFileGlobal);

    const std::string rule(48, '-');
    CCLog("%s", rule.c_str());
    CCLog("LOAD LUA FILE: %s", path.c_str());
    CCLog("%s", rule.c_str());
    runStartScript(m_stack, path);
    return true;
}

void AppDelegate::runStartScript(CCLuaStack* stack, const std::string& path)
{
    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
        CCLog("[LUA ERROR] cannot open %s", path.c_str());
        m_startFailed = true;
        return;
    }
    lua_State* L = stack->getLuaState();
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(
        CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
    if (!data) {
        m_startFailed = true;
        return;
    }
    // A chunk that does not compile is reported by the loader and not run.
    int loaded = CCLuaStack::lua_loadbuffer(L, reinterpret_cast<const char*>(data.get()),
                                            static_cast<int>(size), path.c_str());
    lua_pop(L, 1);
    if (loaded != 0) {
        m_startFailed = true;
        return;
    }
    data.reset();
    lua_getglobal(L, kTracebackGlobal);
    bool ownHandler = !lua_isfunction(L, -1);
    lua_pop(L, 1);
    bool failed = false;
    if (ownHandler) {
        s_errorFlag = &failed;
        lua_pushcfunction(L, startScriptTraceback);
        lua_setglobal(L, kTracebackGlobal);
    }
    stack->executeScriptFile(path.c_str());
    if (ownHandler) {
        s_errorFlag = nullptr;
        lua_getglobal(L, kTracebackGlobal);
        bool stillOurs = lua_tocfunction(L, -1) == startScriptTraceback;
        lua_pop(L, 1);
        if (stillOurs) {
            lua_pushnil(L);
            lua_setglobal(L, kTracebackGlobal);
        }
    }
    m_startFailed = failed;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCDirector::sharedDirector()->stopAnimation();
    host::HostDefaultsStore::enteringBackground();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_BACKGROUND_EVENT", nullptr);
}

void AppDelegate::applicationWillEnterForeground()
{
    CCDirector::sharedDirector()->startAnimation();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_FOREGROUND_EVENT", nullptr);
}
