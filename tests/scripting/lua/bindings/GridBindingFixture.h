#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_GRIDBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_GRIDBINDINGFIXTURE_H

#include "base_nodes/CCNode.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

namespace lantern {
namespace test {

/**
 * Action scripts with checkAll(rows): each row is a class name and good arguments of its create
 * (duration 1.5 first). The good call must give an object of the class with that duration; one
 * argument fewer, one more, and a table as argument 2 must be refused. Answers "all" or the
 * classes and checks that failed.
 */
class GridBindingTest : public ActionBindingTest
{
protected:
    void SetUp() override
    {
        ActionBindingTest::SetUp();
        run("function checkAll(rows)\n"
            "  local refused = \"error in function 'create'.\"\n"
            "  local bad = {}\n"
            "  for _, row in ipairs(rows) do\n"
            "    local name, n = row[1], #row - 1\n"
            "    local cls = _G[name]\n"
            "    local args = {unpack(row, 2)}\n"
            "    local a = cls:create(unpack(args, 1, n))\n"
            "    if kind(a) ~= name or a:getDuration() ~= 1.5 then bad[#bad + 1] = name .. ' made' end\n"
            "    if err(cls.create, cls, unpack(args, 1, n - 1)) ~= refused then bad[#bad + 1] = name .. ' short' end\n"
            "    args[n + 1] = 1\n"
            "    if err(cls.create, cls, unpack(args, 1, n + 1)) ~= refused then bad[#bad + 1] = name .. ' long' end\n"
            "    args[n + 1] = nil\n"
            "    args[2] = {}\n"
            "    if n > 1 and err(cls.create, cls, unpack(args, 1, n)) ~= refused then\n"
            "      bad[#bad + 1] = name .. ' table'\n"
            "    end\n"
            "  end\n"
            "  return #bad == 0 and 'all' or table.concat(bad, ', ')\n"
            "end");
    }
};

/** Grids want a GL context and a window to size their texture. */
class GridGLBindingTest : public ActionGLBindingTest
{
protected:
    void SetUp() override
    {
        ActionGLBindingTest::SetUp();
        useWindow(16, 16);
    }

    CCNode* node() { return global<CCNode>("n"); }
};

}  // namespace test
}  // namespace lantern

#endif
