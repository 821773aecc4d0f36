#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_DIRECTORBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_DIRECTORBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

namespace lantern {
namespace test {

/** The Lua engine installed and the director drawing into a 64 x 64 headless surface on a manual
 *  frame clock; the Lua global d is the director. */
class DirectorBindingTest : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        LuaEngineFixture::SetUp();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        run("d = CCDirector:sharedDirector()");
    }

    void TearDown() override
    {
        if (director)
        {
            director->end();
            director->mainLoop();
        }
        delete view;
        LuaEngineFixture::TearDown();
    }

    void frame()
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }

    /** A window-sized scene of one colour layer, kept in a Lua global. */
    void colourScene(const char* name, const char* colour)
    {
        run(std::string(name) + " = CCScene:create()\n" + name + ":addChild(CCLayerColor:create(" + colour + "))");
    }

    HeadlessGL gl{64, 64};
    ManualFrameClock clock{10.0};
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
