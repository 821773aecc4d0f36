#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_STUDIOBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_STUDIOBINDINGFIXTURE_H

#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"

namespace lantern {
namespace test {

/** The director and the Lua engine, for the Studio classes (widgets and armatures draw). Cases
 *  are function bodies: statements, then return. */
class StudioBindingTest : public DirectorBindingTest
{
protected:
    void expectBodies(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, results(c->expr)) << c->expr;
    }
};

}  // namespace test
}  // namespace lantern

#endif
