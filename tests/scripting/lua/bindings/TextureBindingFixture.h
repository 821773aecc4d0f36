#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_TEXTUREBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_TEXTUREBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "support/TestHelpers.h"
#include "tests/lantern/textures/TextureTestSupport.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/**
 * A GL surface and the Lua engine installed as the script engine, so engine assertions inside a
 * script call become Lua errors and texture loads report to Lua handlers. Images are written to
 * a temporary directory that is on the search path.
 */
class TextureBindingTest : public TextureTest, public BindingScript
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        install();
        CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
        lua_pushcfunction(L, [](lua_State* s) {
            lua_pushinteger(s, handlerCount(s));
            return 1;
        });
        lua_setglobal(L, "handlers");
    }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgeFileUtils();
        uninstall();
        TextureTest::TearDown();
    }

    /** Runs the Lua code inside a script call; "" on success, else the error. */
    std::string run(const std::string& code) { return statements(code); }

    /** Runs the Lua code and returns what it logged; the result goes to *result. */
    std::string logOf(const std::string& code, std::string* result = nullptr)
    {
        StdoutCapture capture;
        const std::string r = run(code);
        if (result)
            *result = r;
        return capture.finish();
    }

    struct Case
    {
        const char* code;
        const char* expected;
    };
    void expectEval(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, eval(c.code)) << c.code;
    }

    /** Runs frames until the Lua expression is true or about ten seconds pass. */
    void runFramesUntil(const std::string& expr)
    {
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        for (int i = 0; i < 10000 && eval(expr) != "true"; ++i)
        {
            scheduler->update(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /** A w x h PNG of one colour in the temporary directory; returns its file name. */
    std::string png(const std::string& name, int w, int h, unsigned char r, unsigned char g, unsigned char b)
    {
        const unsigned char pixel[4] = {r, g, b, 255};
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = pixel[i % 4];
        writeImage(dir, name, px, w, h, true);
        return name;
    }

    TempDir dir;
};

}  // namespace test
}  // namespace lantern

#endif
