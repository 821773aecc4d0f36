#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTRASBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTRASBINDINGFIXTURE_H

#include <chrono>
#include <string>
#include <thread>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "LuaEngineFixture.h"
#include "cocoa/CCAutoreleasePool.h"

namespace lantern {
namespace test {

/** The Lua engine with frames: scheduler updates that deliver the network helpers' events to
 *  their Lua handlers, each followed by a drain of the autorelease pool. */
class ExtrasBindingFixture : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        CCDirector::sharedDirector();
        baseline = handlerCount();
    }

    void frame()
    {
        CCDirector::sharedDirector()->getScheduler()->update(1 / 60.0f);
        CCPoolManager::sharedPoolManager()->pop();
    }

    /** Runs frames until the Lua expression is true; false after the time limit. */
    bool runUntil(const std::string& condition, double seconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (eval(condition) != "true")
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /** Handler ids held when the test began. */
    int baseline = 0;
};

}  // namespace test
}  // namespace lantern

#endif
