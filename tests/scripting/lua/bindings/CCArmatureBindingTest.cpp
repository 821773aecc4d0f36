// The armature classes driven from Lua: an armature loaded through the data manager plays and
// reports its movements, one userdata per object, the overloads each call shape reaches, delete
// of what something else holds, nil names, the skin's data view, and updates refused inside a
// script's call.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "StudioBindingFixture.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObjectCensus.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {
namespace {

class CCArmatureBindingTest : public StudioBindingTest
{
protected:
    void SetUp() override
    {
        StudioBindingTest::SetUp();
        run("local image = '" + fixturePath("BoneKit/hero/hero.png") + "'\n"
            "local frames = CCSpriteFrameCache:sharedSpriteFrameCache()\n"
            "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(0, 0, 8, 8)), 'body.png')\n"
            "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(8, 0, 4, 4)), 'arm.png')\n"
            "manager = CCArmatureDataManager:sharedArmatureDataManager()\n"
            "manager:addArmatureFileInfo('" + fixturePath("Studio/hero.ExportJson") + "')");
    }
    void TearDown() override
    {
        extension::CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        StudioBindingTest::TearDown();
    }
};

// Loaded through the data manager from a file, the armature plays its movements frame by frame
// and reports their events to the script's handler.
TEST_F(CCArmatureBindingTest, AnArmatureLoadedThroughTheDataManagerPlays)
{
    run("hero = CCArmature:create('hero') animation = hero:getAnimation() events = {}\n"
        "hero:connectMovementEventSignal(function(type, id) events[#events + 1] = type .. ':' .. id end)\n"
        "left = hero:boundingBox().origin.x");
    const Case cases[] = {
        {"return hero:getName(), animation:getMovementCount(), animation:getCurrentMovementID()", "hero,2,"},
        {"animation:play('walk') for i = 1, 5 do hero:update(1 / 60) end "
         "return animation:getCurrentMovementID(), hero:boundingBox().origin.x > left + 10",
         "walk,true"},
        // Four numbers pass the name form's string test: the movement named "1" plays once.
        {"animation:play(1, 2, 3, 4) return animation:getCurrentMovementID()", "1"},
        {"events = {} animation:play('1') for i = 1, 10 do hero:update(1 / 60) end return table.concat(events, ' ')",
         "0:1 1:1"},
        {"animation:playWithIndex(0) return animation:getCurrentMovementID()", "walk"},
        {"return animation:play()", argError("play", 2, "[no object]", "number")},
        {"return animation:setUserObject(animation)", argError("setUserObject", 2, "CCArmatureAnimation", "CCObject")},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

TEST_F(CCArmatureBindingTest, MovementHandlersAreReplacedAndReleased)
{
    const int before = handlerCount();
    run("hero = CCArmature:create('hero') calls = ''\n"
        "hero:connectMovementEventSignal(function() calls = calls .. 'a' end)\n"
        "hero:connectMovementEventSignal(function() calls = calls .. 'b' end)\n"
        "hero:getAnimation():play('1')");
    EXPECT_EQ(before + 1, handlerCount());
    const Case cases[] = {
        {"return calls", "b"},
        {"hero:disconnectMovementEventSignal() hero:getAnimation():play('walk') return calls", "b"},
        {"return hero:connectMovementEventSignal(nil)", argError("connectMovementEventSignal", 2, "nil", "value")},
        {"return hero:connectMovementEventSignal({})", argError("connectMovementEventSignal", 2, "table", "[not function]")},
    };
    expectBodies(std::begin(cases), std::end(cases));
    EXPECT_EQ(before, handlerCount());
}

// One userdata per object (and per base view), and the overload each call shape reaches.
TEST_F(CCArmatureBindingTest, PushesAndOverloads)
{
    run("hero = CCArmature:create('hero') body = hero:getBone('body') arm = hero:getBone('arm')");
    const Case cases[] = {
        {"return rawequal(body, hero:getBone('body')), rawequal(arm:getParentBone(), body), "
         "rawequal(hero:getAnimation(), hero:getAnimation())",
         "true,true,true"},
        {"return luab.type(hero:getBoneAtPoint(0, 0)), hero:getBoneAtPoint(500, 500), hero:getBone('none')", "CCBone,nil,nil"},
        {"return rawequal(hero.__CCBlendProtocol__, hero.__CCBlendProtocol__), luab.type(hero.__CCBlendProtocol__)",
         "true,CCBlendProtocol"},
        // The display type is a collected DisplayType copy on the bone and on its display manager.
        {"return luab.type(body:getDisplayRenderNodeType()), luab.type(body:getDisplayManager():getDisplayRenderNodeType())",
         "DisplayType,DisplayType"},
        {"return luab.type(body:getDisplayRenderNode()), luab.type(body:getTween()), luab.type(body:getWorldInfo())",
         "CCSkin,CCTween,CCBaseData"},
        // Nil is a null node for the node form; a number fails both forms, described by the data form.
        {"return CCBone:create('x'):addDisplay(nil, 0)", ""},
        {"return CCBone:create('x'):addDisplay(1, 0)", argError("addDisplay", 2, "number", "CCDisplayData")},
        {"return CCBone:create('x'):addDisplay(CCDisplayManager(), 0)",
         argError("addDisplay", 2, "CCDisplayManager", "CCDisplayData")},
        {"arm:removeFromParent(true) return arm:getParentBone()", "nil"},
        {"local n = CCNode:create() local b = CCBone:create('x') n:addChild(b) b:removeFromParent() "
         "return n:getChildrenCount()",
         "0"},
        {"return CCArmature:create('hero', nil):getName(), CCArmature:create(nil):getName()", "hero,new_armature"},
        {"return hero:getBlendFunc().src, hero:setBlendFunc(nil)", argError("setBlendFunc", 2, "nil", "value")},
        {"return hero:getBone()", argError("getBone", 2, "[no object]", "string")},
        {"return CCArmature.getName(body)", argError("getName", 1, "CCBone", "const CCArmature")},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// delete destroys only what nothing else holds; nil names reach the engine as empty names.
TEST_F(CCArmatureBindingTest, DeleteAndNilNames)
{
    const Case cases[] = {
        {"return CCArmature:create():delete()", "error: object still in use in function 'delete'"},
        {"local a = CCArmature:new() a:delete() return luab.isnull(a)", "true"},
        {"local a = CCArmature:create('hero') local b = a:getBone('body') return pcall(b.delete, b)",
         "false,object still in use in function 'delete'"},
        {"local a = CCArmature:create('hero') return a:getBone(nil), a:init(nil), a:getName()", "nil,true,new_armature"},
        {"local b = CCBone:create(nil) b:setName(nil) return b:getName(), b:init(nil)", ",true"},
        {"return CCArmatureDataManager:sharedArmatureDataManager():getArmatureData(nil)", "nil"},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// The bone dictionary and a bone's display list come to the script as copies: a node written
// into them, or an element taken out, leaves the armature as it is. A script's rings through the
// armature's animation, a display or a bone's children are refused.
TEST_F(CCArmatureBindingTest, ListsAreCopiesAndRingsAreRefused)
{
    run("hero = CCArmature:create('hero') hero:retain()");
    const Case cases[] = {
        {"local d = hero:getBoneDic() d:setObject(CCNode:create(), 'x') d:removeObjectForKey('body') "
         "return hero:getBoneDic():count(), hero:getBone('x'), hero:getBone('body'):getName()",
         "2,nil,body"},
        {"local dm = hero:getBone('body'):getDisplayManager() local l = dm:getDecorativeDisplayList() "
         "l:removeAllObjects() l:addObject(CCNode:create()) return dm:getDecorativeDisplayList():count()",
         "1"},
        {"hero:getAnimation():setUserObject(hero) return hero:getAnimation():getUserObject()", "nil"},
        {"local n = CCNode:create() local bone = hero:getBone('arm') n:setUserObject(bone) bone:addDisplay(n, 0) "
         "return bone:getDisplayManager():getDecorativeDisplayList():count()",
         "1"},
        {"local other = CCArmature:create('hero') return hero:getAnimation():init(other), "
         "hero:getAnimation():getCurrentMovementID()",
         "false,"},
        {"local s = CCSprite:create() hero:getBone('arm'):addChild(s) return s:getParent(), "
         "hero:getBone('arm'):getChildrenCount()",
         "nil,0"},
    };
    expectBodies(std::begin(cases), std::end(cases));
    run("hero:update(0.1) hero:release()");
}

// A skin's data comes back as a view of the record the skin stores, which goes with the skin.
TEST_F(CCArmatureBindingTest, SkinDataIsAViewOfTheSkin)
{
    run("skin = CCSkin:new() view = skin:getSkinData() data = CCBaseData() data:setColor(ccc4(1, 2, 3, 4))\n"
        "skin:setSkinData(data)");
    auto* skin = global<extension::CCSkin>("skin");
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(4, skin->getSkinData().a);
    lua_getglobal(L, "view");
    EXPECT_EQ(static_cast<const CCObject*>(&skin->getSkinData()), luab_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    const Case cases[] = {
        {"return rawequal(view, skin:getSkinData()), luab.type(view), skin.delete", "true,const CCBaseData,nil"},
        {"skin:release() return luab.isnull(view)", "true"},
        {"return luab.type(CCSkin:create()), CCSkin:create('a.png', CCRect(0, 0, 1, 1))",
         argError("create", 2, "string", "[no object]")},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// The data manager, batch node, tween, base data and display manager: hidden base entries,
// records made from records, copies, and the overload each call shape reaches.
TEST_F(CCArmatureBindingTest, DataDisplayAndTweenClasses)
{
    run("hero = CCArmature:create('hero') body = hero:getBone('body') display = body:getDisplayManager()\n"
        "widget = Widget:create() widget:setPositionPercent(ccp(0.5, 0.5))");
    const Case cases[] = {
        {"return manager:getArmatureData('none'), manager:getAnimationData('none'), "
         "luab.type(manager:getAnimationData('hero')), rawequal(manager, CCArmatureDataManager:sharedArmatureDataManager())",
         "nil,nil,CCAnimationData,true"},
        {"return CCBaseData:create()", argError("create", 1, "class CCBaseData", "CCBaseData")},
        {"local d = CCBaseData() d:setColor(ccc4(9, 8, 7, 6)) local e = d:create() "
         "return rawequal(d, e), e:getColor().r, d:getColor().r, luab.type(e), d.delete",
         "false,255,9,CCBaseData,nil"},
        {"local n = CCBatchNode:create() local c = CCNode:create() n:addChild(c, 2, 5) "
         "return n:getChildByTag(5) == c, pcall(n.removeChild, n, c)",
         "true,false,error in function 'removeChild'.\n     argument #3 is '[no object]'; 'boolean' expected.\n"},
        {"return display:containPoint(0, 0), display:containPoint(ccp(0, 0)), display:containPoint(500, 500)",
         "true,true,false"},
        {"return display:containPoint(widget:getPositionPercent())",
         argError("containPoint", 2, "const CCPoint", "CCPoint")},
        {"local a = display:getContentSize() local b = display:getContentSize() "
         "return rawequal(a, b), a.width == b.width, luab.type(display:getBoundingBox()), display:getCurrentDisplayIndex()",
         "false,true,CCRect,0"},
        {"local t = body:getTween() return luab.type(t:getAnimation()), rawequal(t:getAnimation(), hero:getAnimation())",
         "CCArmatureAnimation,true"},
        {"return CCTween:create(nil).retain", "nil"},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// An armature whose bone shows an armature that is not loaded fails the nested build's
// assertion, which unwinds the outer build as a Lua error: the builds after it start from
// nothing, however many failed (more than the nesting limit here).
TEST_F(CCArmatureBindingTest, ALuaErrorThroughANestedBuildLeavesTheNextBuildsWhole)
{
    TempDir dir;
    const std::string file = dir.write(
        "nested.ExportJson",
        "{\"armature_data\":["
        "{\"name\":\"broken\",\"bone_data\":[{\"name\":\"b0\",\"parent\":\"\","
        "\"display_data\":[{\"name\":\"missing\",\"displayType\":1}]}]},"
        "{\"name\":\"fine\",\"bone_data\":[{\"name\":\"b0\",\"parent\":\"\",\"display_data\":[]}]}],"
        "\"animation_data\":[{\"name\":\"broken\",\"mov_data\":[]},{\"name\":\"fine\",\"mov_data\":[]}]}");
    run("manager:addArmatureFileInfo('" + file + "')");
    StdoutCapture out;
    EXPECT_EQ("40", eval("(function() local failed = 0\n"
                         "for i = 1, 40 do\n"
                         "  local ok, e = pcall(CCArmature.create, CCArmature, 'broken')\n"
                         "  if not ok and tostring(e):find('CCAnimationData not exist', 1, true) then\n"
                         "    failed = failed + 1\n"
                         "  end\n"
                         "end\n"
                         "return failed end)()"));
    EXPECT_EQ("CCArmature,CCArmature", eval("luab.type(CCArmature:create('fine')), luab.type(CCArmature:create('hero'))"));
    EXPECT_EQ(out.finish().find("not built"), std::string::npos);
}

// A movement whose frame asks for a display the script removed is refused with the line inside
// the script's update; the holds the update takes for its callbacks go with the error, so the
// armature keeps its count, however often the update is refused, and ends once it is removed.
TEST_F(CCArmatureBindingTest, AnUpdateRefusedInsideAScriptCallKeepsNoHold)
{
    CCObjectCensus::enable();
    const auto drain = [] { CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); };
    // The first armature loads the texture and the shader the caches keep.
    run("CCArmature:create('hero')");
    drain();
    const std::map<std::string, int> before = CCObjectCensus::counts();
    const char* const updates[] = {"a.update, a", "animation.update, animation"};
    for (const char* update : updates)
    {
        run("parent = CCNode:create() parent:retain() a = CCArmature:create('hero') parent:addChild(a)\n"
            "animation = a:getAnimation() animation:playWithIndex(0) a:getBone('body'):removeDisplay(0)\n"
            "count = a:retainCount()");
        EXPECT_EQ("false,ASSERT FAILED ON LUA EXECUTE: the _index value is out of range,true",
                  results(std::string("local ok, e = pcall(") + update + ", 0.5) local again = pcall(" + update
                          + ", 0.5) return ok, e, not again and a:retainCount() == count"))
            << update;
        run("a:removeFromParent() parent:release() parent, a, animation = nil, nil, nil "
            "collectgarbage('collect') collectgarbage('collect')");
        drain();
        EXPECT_EQ("", CCObjectCensus::difference(before, CCObjectCensus::counts())) << update;
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
