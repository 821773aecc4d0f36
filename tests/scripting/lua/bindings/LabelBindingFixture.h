#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LABELBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LABELBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "label_nodes/CCLabelBMFont.h"
#include "tests/lantern/sprite_nodes/SpriteFixture.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

namespace lantern {
namespace test {

/**
 * Label bindings driven from Lua: a headless GL surface and the Lua engine installed, so that
 * engine assertions inside a script call become Lua errors.
 */
class LabelBindingFixture : public SpriteFixture, public BindingScript
{
protected:
    struct Case
    {
        const char* expr;
        const char* expected;
    };

    void SetUp() override
    {
        SpriteFixture::SetUp();
        install();
        // try(f): f's result, or its error as eval() words it.
        stack->executeString(R"(
            function try(f)
                local ok, r = pcall(f)
                if ok then return r end
                return 'error: ' .. string.gsub(tostring(r), '^[^\n]-:%d+: ', '')
            end)");
    }

    void TearDown() override
    {
        uninstall();
        CCPoolManager::purgePoolManager();
        CCLabelBMFont::purgeCachedData();
        SpriteFixture::TearDown();
    }

    /** Runs statements inside a script call; "" or the error. */
    std::string run(const std::string& code) { return statements(code); }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }
};

}  // namespace test
}  // namespace lantern

#endif
