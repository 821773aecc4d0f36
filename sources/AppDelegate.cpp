#include "sources/AppDelegate.h"

#include <lua.hpp>

#include <memory>

#include "CCDirector.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaStartup.h"
#include "support/CCNotificationCenter.h"

USING_NS_CC;

namespace {

const char* const kStartScript = "scripts/main.lua";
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

    m_stack = CCLuaEngine::defaultEngine()->getLuaStack();
    CC_SAFE_RETAIN(m_stack);
    std::string path = normalizeStartPath(CCFileUtils::sharedFileUtils()->fullPathForFilename(kStartScript));
    runStartScript(m_stack, path);
    return true;
}

void AppDelegate::runStartScript(CCLuaStack* stack, const std::string& path)
{
    lua_State* L = stack->getLuaState();
    bool runnable = false;
    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
        CCLog("[LUA ERROR] cannot open %s", path.c_str());
    } else {
        unsigned long size = 0;
        std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
        if (data) {
            // Only compiled here: a chunk that does not compile is a failed start.
            runnable = CCLuaStack::lua_loadbuffer(L, reinterpret_cast<const char*>(data.get()),
                                                  static_cast<int>(size), path.c_str()) == 0;
            lua_pop(L, 1);
        }
    }
    lua_getglobal(L, kTracebackGlobal);
    bool ownHandler = !lua_isfunction(L, -1);
    lua_pop(L, 1);
    bool raised = false;
    if (ownHandler) {
        s_errorFlag = &raised;
        lua_pushcfunction(L, startScriptTraceback);
        lua_setglobal(L, kTracebackGlobal);
    }
    CCLuaRunStartScript(kStartScript);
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
    m_startFailed = !runnable || raised;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCDirector::sharedDirector()->stopAnimation();
    CCDirector::sharedDirector()->pause();
    LanternAudio::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    LanternAudio::SimpleAudioEngine::sharedEngine()->pauseAllEffects();
    host::HostDefaultsStore::enteringBackground();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_BACKGROUND_EVENT", nullptr);
}

void AppDelegate::applicationWillEnterForeground()
{
    CCDirector::sharedDirector()->startAnimation();
    CCDirector::sharedDirector()->resume();
    LanternAudio::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    LanternAudio::SimpleAudioEngine::sharedEngine()->resumeAllEffects();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("APP_ENTER_FOREGROUND_EVENT", nullptr);
}
