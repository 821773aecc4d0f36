#include "proj.linux/CensusRun.h"

#include <lua.hpp>

#include <cstdio>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObjectCensus.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"
#include "extensions/Studio/Armature/utils/CCSpriteFrameCacheHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"

USING_NS_CC;

bool CensusRun::begin()
{
    if (!host::HostSettings::shared().getBool("object.census", false)) {
        return false;
    }
    CCObjectCensus::enable();
    return true;
}

void CensusRun::tearDown()
{
    host::HostMainLoop& loop = host::HostMainLoop::shared();
    if (!loop.quitRequested() && loop.hasFrameTimer()) {
        CCDirector::sharedDirector()->end();
        loop.turn();
    }
    // In a protected call: the release and the collections' finalizers allocate.
    CCLuaEngine::defaultEngine()->getLuaStack()->push([](CCLuaPushScope& lua) {
        lua_State* L = lua.state();
        luabfix_release_script_refs(L);
#ifdef LUAJIT_VERSION
        // Compiled traces hold the values they were specialised on (a loop's userdata among
        // them) as constants, alive until the traces go: the script's compiled code goes first.
        luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
#endif
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    });
    // As the director's end purges the engine's own caches.
    extension::CCArmatureDataManager::purge();
    extension::CCDataReaderHelper::purge();
    extension::CCSpriteFrameCacheHelper::purge();
    extension::ActionManager::purge();
    extension::GUIReader::purge();
    studio::timeline::NodeReader::destroyInstance();
    studio::timeline::ActionTimelineCache::destroyInstance();
    extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->purge(true);
}

void CensusRun::report()
{
    CCPoolManager::purgePoolManager();
    std::fputs(CCObjectCensus::report().c_str(), stdout);
    std::fflush(stdout);
}
