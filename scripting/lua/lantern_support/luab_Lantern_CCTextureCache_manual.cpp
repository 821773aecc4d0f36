#include "scripting/lua/lantern_support/luab_Lantern_CCTextureCache_manual.h"

#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

// Carries one load's handler: hands the texture on through the script engine and releases the
// handler when the cache lets go of it (after delivery, or with a load that failed or was dropped).
class AsyncLoadHandler : public CCObject
{
public:
    explicit AsyncLoadHandler(int handler) : m_handler(handler) {}
    ~AsyncLoadHandler() override
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
            engine->removeScriptHandler(m_handler);
    }
    void loaded(CCObject* texture)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
            engine->executeEvent(m_handler, "addImageAsync", texture, "CCTexture2D");
    }

private:
    int m_handler;
};

}  // namespace

void luab_Lantern_CCTextureCache_addImageAsync(lua_State* L, CCTextureCache* cache, const char* path, int handler)
{
    if (!path)
    {
        // The cache reports a missing path; the handler would never be called.
        luabfix_remove_function_by_refid(L, handler);
        cache->addImageAsync(path, 0);
        return;
    }
    AsyncLoadHandler* listener = new AsyncLoadHandler(handler);
    cache->addImageAsync(path, listener, callfuncO_selector(AsyncLoadHandler::loaded));
    listener->release();
}

CCTexture2D* luab_Lantern_CCTextureCache_addUIImage(CCTextureCache* cache, CCImage* image, const char* key)
{
    CCTexture2D* texture = cache->addUIImage(image, key);
    if (texture && !key)
        texture->autorelease();
    return texture;
}
