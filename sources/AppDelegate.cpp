#include "sources/AppDelegate.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"
#include "shaders/CCShaderCache.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaStartup.h"
#include "support/CCNotificationCenter.h"

USING_NS_CC;

namespace {

const char* const kStartScript = "scripts/main.lua";
const char* const kTracebackGlobal = "__G__TRACKBACK__";

// The error handler a game gets when it defines none of its own: the message with the stack
// that led to it, so every error shows the file and line it came from.
int defaultTraceback(lua_State* L)
{
    const char* text = lua_tostring(L, 1);
    std::string message = text ? text : "(error object is not a string)";
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        if (lua_isfunction(L, -1)) {
            lua_pushstring(L, message.c_str());
            lua_pushinteger(L, 2);  // from the function that raised, not this handler
            if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) {
                message = lua_tostring(L, -1);
            }
        }
    }
    lua_settop(L, 1);
    // Long paths are shortened by Lua; the frames' sources hold them whole.
    std::vector<std::string> sources;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar); ++level) {
        if (lua_getinfo(L, "S", &ar) && ar.source && ar.source[0] != '@' && ar.source[0] != '=') {
            sources.push_back(ar.source);
        }
    }
    message = CCLuaStack::expandChunkNames(message, sources);
    CCLog("[LUA ERROR] %s", message.c_str());
    return 1;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    LanternAudio::SimpleAudioEngine::sharedEngine();
    LanternAudio::SimpleAudioEngine::end();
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
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    if (EAGLView* surfaceView = EAGLView::sharedEGLView()) {
        glView->setSurface(surfaceView->context());
    }
    director->setOpenGLView(glView);
    director->setProjection(kCCDirectorProjection2D);
    director->setAnimationInterval(1.0 / 60);

    // What the engine draws with is built before a script can fill the memory.
    if (glView->isOpenGLReady())
    {
        CCShaderCache::sharedShaderCache()->buildDefaultShaders();
    }

    m_stack = CCLuaEngine::defaultEngine()->getLuaStack();
    CC_SAFE_RETAIN(m_stack);
    std::string path = normalizeStartPath(CCFileUtils::sharedFileUtils()->fullPathForFilename(kStartScript));
    runStartScript(m_stack, path);
    return true;
}

void AppDelegate::runStartScript(CCLuaStack* stack, const std::string& path)
{
    bool runnable = false;
    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
        CCLog("[LUA ERROR] cannot open %s", path.c_str());
    } else {
        unsigned long size = 0;
        // Only read here: a chunk that does not load is the run's own error below.
        runnable = std::unique_ptr<unsigned char[]>(
                       CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size)) != nullptr;
    }
    stack->push([](CCLuaPushScope& lua) {
        lua_State* L = lua.state();
        lua_getglobal(L, kTracebackGlobal);
        bool hasHandler = lua_isfunction(L, -1);
        lua_pop(L, 1);
        if (!hasHandler) {
            // Stays installed; a game that defines its own replaces it.
            lua_pushcfunction(L, defaultTraceback);
            lua_setglobal(L, kTracebackGlobal);
        }
    });
    const unsigned long errorsBefore = CCLuaStack::reportedErrorCount();
    CCLuaRunStartScript(kStartScript);
    m_startFailed = !runnable || CCLuaStack::reportedErrorCount() != errorsBefore;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCDirector::sharedDirector()->stopAnimation();
    CCDirector::sharedDirector()->pause();
    // A game that never played a sound has nothing to pause: no sound device is opened for it.
    if (LanternAudio::SimpleAudioEngine::isStarted())
    {
        LanternAudio::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
        LanternAudio::SimpleAudioEngine::sharedEngine()->pauseAllEffects();
    }
    host::HostDefaultsStore::enteringBackground();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_BACKGROUND_EVENT", nullptr);
}

void AppDelegate::applicationWillEnterForeground()
{
    CCDirector::sharedDirector()->startAnimation();
    CCDirector::sharedDirector()->resume();
    if (LanternAudio::SimpleAudioEngine::isStarted())
    {
        LanternAudio::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
        LanternAudio::SimpleAudioEngine::sharedEngine()->resumeAllEffects();
    }
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_FOREGROUND_EVENT", nullptr);
}
