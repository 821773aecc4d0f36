// Objects made by a class's "new" (the constructor called from Lua, not a creator): an ordinary
// call on each answers as on a created object, or raises a Lua error; none reaches a member
// that only init would have made.

#include <iterator>
#include <string>

#include "tests/scripting/lua/bindings/StudioBindingFixture.h"

namespace lantern {
namespace test {
namespace {

struct NewCase
{
    const char* cls;
    const char* body;      // statements on the new object `o`, then return
    const char* expected;  // null: any result or Lua error will do, the call must only come back
};

class ConstructedObjectBindingTest : public StudioBindingTest
{
protected:
    /** Each case's body on a fresh `cls:new()`. */
    void expectNewCases(const NewCase* begin, const NewCase* end)
    {
        for (const NewCase* c = begin; c != end; ++c)
        {
            // Deleted (released, for a class without delete) whether the body returns or raises.
            const std::string code = std::string("local o = ") + c->cls + ":new()\n" +
                                     "local function pack(...) return {n = select('#', ...), ...} end\n" +
                                     "local r = pack(pcall(function() " + c->body + " end))\n" +
                                     "if o.delete then o:delete() else o:release() end\nif not r[1] then error(r[2], 0) end\nreturn unpack(r, 2, r.n)";
            const std::string got = results(code);
            if (c->expected)
                EXPECT_EQ(c->expected, got) << c->cls << ": " << c->body;
            else
                EXPECT_NE("(does not compile)", got) << c->cls << ": " << c->body;
        }
    }
};

TEST_F(ConstructedObjectBindingTest, StudioObjectsMadeByNewTakeOrdinaryCalls)
{
    const NewCase cases[] = {
        {"ScrollView", "o:jumpToTop() o:setInnerContainerSize(CCSize(100, 100)) "
                       "local s = o:getInnerContainerSize() return s.width, s.height",
         "100,100"},
        {"ListView", "o:pushBackCustomItem(Widget:create()) return o:getItems():count()", "1"},
        {"PageView", "o:addPage(Layout:create()) return o:getPages():count()", "1"},
        {"CCBone", "o:addDisplay(CCSkin:create(), 0) o:changeDisplayWithIndex(0, true) o:setColor(ccc3(10, 20, 30)) "
                   "return luab.type(o:getDisplayRenderNode())",
         "CCSkin"},
        {"CCArmature", "o:addBone(CCBone:create('b'), '') return o:getBone('b'):getName()", "b"},
        {"Button", "o:setTitleText('x') return o:getTitleText()", "x"},
        {"RichText", "o:pushBackElement(RichElementText:create(1, ccc3(255, 255, 255), 255, 'hi', 'Arial', 12)) "
                     "o:formatText() return o:getContentSize().width > 0",
         "true"},
        {"Widget", "o:ignoreContentAdaptWithSize(false) o:setSize(CCSize(4, 6)) return o:getSize().height", "6"},
        {"Label", "o:setLayoutParameter(LinearLayoutParameter:create()) "
                  "return luab.type(o:getLayoutParameter(LAYOUT_PARAMETER_LINEAR))",
         "LinearLayoutParameter"},
        {"Layout", "o:setBackGroundColorType(1) o:setBackGroundColor(ccc3(1, 2, 3)) return o:getBackGroundColorType()",
         "1"},
        {"CheckBox", "o:setSelectedState(true) return o:getSelectedState()", "true"},
        {"ImageView", "o:setFlipX(true) return o:isFlipX()", "true"},
        {"Label", "o:setText('x') return o:getStringValue()", "x"},
        {"LabelAtlas", "o:setStringValue('12') return o:getStringValue()", "12"},
        {"LabelBMFont", "o:setText('x') return o:getStringValue()", "x"},
        {"LoadingBar", "o:setPercent(40) return o:getPercent()", "40"},
        {"Slider", "o:setPercent(40) return o:getPercent()", "40"},
        {"TextField", "o:setText('x') return o:getStringValue()", "x"},
        {"CCBatchNode", "o:addChild(CCSkin:create()) return o:getChildrenCount()", "1"},
        {"CCSkin", "o:updateTransform() return o:getContentSize().width", "0"},
        {"ActionTimeline", "local t = Timeline:create() o:addTimeline(t) return t:getActionTimeline() == o", "true"},
        {"Timeline", "o:stepToFrame(1) o:gotoFrame(2) return o:getFrames():count()", "0"},
        // Classes whose creators take an owner: new initialises them without one.
        {"CCArmatureAnimation", "o:pause() o:resume() o:gotoAndPlay(1) o:stop() return o:getMovementCount()", "0"},
        {"CCTween", "o:gotoAndPlay(1) o:gotoAndPause(1) return o:getAnimation()", "nil"},
        {"CCDisplayManager", "return o:getDecorativeDisplayList():count(), o:getCurrentDisplayIndex()", "0,-1"},
        // A reader made by new has no creators until its own init: every node type is unsupported.
        {"NodeReader", "return o:loadNodeWithContent('{\"nodeTree\": {\"classname\": \"Node\"}}')",
         "nil,{\"nodeTree\": {\"classname\": \"Node\"}}"},
        // A second init on a new timeline keeps its (empty) list.
        {"Timeline", "return o:init(), o:getFrames():count()", "true,0"},
        {"CCArmature", "return o:init('')", "true"},
    };
    expectNewCases(std::begin(cases), std::end(cases));
}

// The core classes whose init a script calls itself (two-phase construction): before it, calls
// that need what init makes raise a Lua error; the others answer.
TEST_F(ConstructedObjectBindingTest, CoreObjectsMadeByNewAnswerOrRefuse)
{
    const NewCase cases[] = {
        {"CCLabelTTF", "o:setString('x') return o:getString()", "error: label not initialised in function 'setString'"},
        {"CCLabelBMFont", "o:setString('x') return o:getString()", "x"},
        {"CCAtlasNode", "o:updateAtlasValues() o:setColor(ccc3(1, 2, 3)) o:setOpacity(9) return o:getQuadsToDraw()", "error: ASSERT FAILED ON LUA EXECUTE: CCAtlasNode:Abstract updateAtlasValue not overridden"},
        {"CCTileMapAtlas", "return o:tileAt(ccp(0, 0)).r", "error: ASSERT FAILED ON LUA EXECUTE: tgaInfo must not be nil"},
        {"CCParticleSystemQuad", "o:setTotalParticles(5) o:initIndices() return o:getTotalParticles()", "error: system not initialised in function 'setTotalParticles'"},
        {"CCScrollView", "o:setContentOffset(ccp(1, 1))", "error: view not initialised in function 'setContentOffset'"},
        {"CCTableView", "o:reloadData()", "error: view not initialised in function 'reloadData'"},
        {"CCTMXLayer", "return o:tileGIDAt(ccp(0, 0))", "error: ASSERT FAILED ON LUA EXECUTE: TMXLayer: invalid position"},
        {"CCCamera", "o:locate() o:restore() return o:isDirty()", "false"},
        {"CCImage", "return o:getWidth(), o:hasAlpha()", "0,false"},
        {"CCImage", "return o:getColor4B(0, 0).a", "0"},
        {"CCBReader", "return o:getOwnerCallbackNames():count(), o:getCCBRootPath()", "0,"},
        {"CCBAnimationManager", "o:setAutoPlaySequenceId(1) return o:getLastCompletedSequenceName()", ""},
        {"CCBProxy", "return luab.type(o:createCCBReader())", "CCBReader"},
    };
    expectNewCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
