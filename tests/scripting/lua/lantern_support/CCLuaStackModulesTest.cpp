// The start-up table of the Lua state: every registration in its fixed order, each opened.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../LuaStackFixture.h"
#include "scripting/lua/lantern_support/CCLuaStackModules.h"

namespace lantern {
namespace {

const char* const kOrder[] = {
    "luabfix_open",
    "luab_Lantern_open",
    "luab_extensions_ccb_open",
    "register_all_lantern_manual",
    "luab_Studio_open",
    "register_all_lantern_extension_manual",
    "register_all_lantern_studio_manual",
    "luaopen_ExtensionsFilters",
    "luaopen_ExtensionsBoneKit",
    "CCLuaObjcBridge::luaopen_luaoc",
    "print",
    "CCLuaLoadChunksFromZIP",
    "luaopen_snapshot",
    "luaopen_CCPhysicsWorld_luabinding",
    "luaopen_lantern_extra_luabinding",
    "luaopen_CZHelperFunc_luabinding",
    "luaopen_ExtensionsAssetsManager",
    "luaopen_lantern_httprequest_luabinding",
    "luab_web_socket_open",
    "luaopen_lua_extensions",
};

// Modules still being built; a row leaves this list once its module opens.
const std::set<std::string> kNotYetBuilt = {};

TEST(CCLuaStackModules, EveryRegistrationOpensInItsFixedOrder)
{
    std::vector<std::string> names;
    for (const CCLuaStackModule* row = ccLuaStackModules(); row->name; ++row)
    {
        names.push_back(row->name);
        if (kNotYetBuilt.count(row->name) == 0)
        {
            EXPECT_NE(nullptr, row->open) << row->name << " opens nothing";
        }
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(kOrder), std::end(kOrder)), names);
}

// The Studio module opens after the core module (its classes inherit the core's class tables)
// and before the hand-written additions, whose classes it must hold by then.
class CCLuaStackModulesState : public test::LuaStackFixture
{
};

TEST_F(CCLuaStackModulesState, StudioOpensBetweenTheCoreAndTheHandWrittenAdditions)
{
    expectLua("assert(type(Widget.getChildren) == 'function' and type(CCSkin.setFlipX) == 'function')\n"
              "for _, name in ipairs({'Widget', 'CheckBox', 'Slider', 'TextField', 'PageView', 'ListView',\n"
              "    'LayoutParameter', 'CCArmatureAnimation', 'CCArmatureDataManager'}) do\n"
              "  assert(type(_G[name]) == 'table', name)\n"
              "end\n"
              "return 1");
}

}  // namespace
}  // namespace lantern
