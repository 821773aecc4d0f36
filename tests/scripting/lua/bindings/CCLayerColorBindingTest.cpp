// The colour and gradient layer tables driven from Lua.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "support/HeadlessGL.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;

namespace {

// The colour layers need a shader and so a GL context, which this fixture holds as a member for
// the length of each test.
class CCLayerColorBindingTest : public test::LuaEngineFixture
{
protected:
    void SetUp() override
    {
        // The context was already made when the fixture was constructed. If that failed, the fatal
        // check returns before the Lua engine is set up, and GoogleTest skips the test body.
        ASSERT_TRUE(gl.ok());
        LuaEngineFixture::SetUp();
    }

    test::HeadlessGL gl;  // the colour layers' shader
};

// Checks each create form by the layer it makes, then the messages for calls that fit no form.
TEST_F(CCLayerColorBindingTest, CreateOverloads)
{
    // Layers created without a size are expected to fill the window, so its size is read from the
    // director and not written into the table.
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    struct Made
    {
        const char* code;
        ccColor3B color;
        uint8_t opacity;
        float width, height;  // negative: the window's
    };
    // Without arguments the layer is black with opacity 0. The alpha of the four-part colour
    // becomes the layer's opacity, here 40, and the string '6' is accepted as a number for the
    // height.
    const Made made[] = {
        {"l = CCLayerColor:create()", {0, 0, 0}, 0, -1, -1},
        {"l = CCLayerColor:create(ccc4(10, 20, 30, 40))", {10, 20, 30}, 40, -1, -1},
        {"l = CCLayerColor:create(ccc4(10, 20, 30, 40), 5, '6')", {10, 20, 30}, 40, 5, 6},
    };
    for (const Made& m : made)
    {
        run(m.code);
        CCLayerColor* l = global<CCLayerColor>("l");
        ASSERT_NE(l, nullptr) << m.code;
        EXPECT_EQ("CCLayerColor", eval("luab.type(l)"));
        EXPECT_EQ(l->getColor().r, m.color.r) << m.code;
        EXPECT_EQ(l->getColor().b, m.color.b) << m.code;
        EXPECT_EQ(l->getOpacity(), m.opacity) << m.code;
        // A negative width in the row selects the window's width. The height is handled in the
        // same way.
        EXPECT_EQ(l->getContentSize().width, m.width < 0 ? win.width : m.width) << m.code;
        EXPECT_EQ(l->getContentSize().height, m.height < 0 ? win.height : m.height) << m.code;
    }
    // The class is #1 and the colour #2, so with a width of 5 as #3 it is the missing height that
    // is reported as #4. A three-part colour is refused by its type name and not filled up with an
    // alpha.
    const Case cases[] = {
        // The last form tried, (00), reports.
        {"CCLayerColor:create(ccc4(1, 2, 3, 4), 5)", argError("create", 4, "[no object]", "number")},
        {"CCLayerColor:create(nil)", argError("create", 2, "nil", "value")},
        {"CCLayerColor:create(ccc3(1, 2, 3))", argError("create", 2, "ccColor3B", "ccColor4B")},
        {"CCLayerColor.create()", argError("create", 1, "[no object]", "CCLayerColor")},
        {"CCLayerGradient:create(ccc4(1, 2, 3, 4), ccc4(1, 2, 3, 4), nil)", argError("create", 4, "nil", "value")},
        {"CCLayerGradient:create(ccc4(1, 2, 3, 4))", argError("create", 3, "[no object]", "ccColor4B")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Works on one layer throughout. The tables run in order, and the C++ checks between them look at
// what the last successful call left behind.
TEST_F(CCLayerColorBindingTest, ColourLayerSetters)
{
    run("l = CCLayerColor:create(ccc4(10, 20, 30, 40), 5, 6)");
    CCLayerColor* l = global<CCLayerColor>("l");
    ASSERT_NE(l, nullptr);
    // 770 and 771 are GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, the blend function the layer starts
    // with. The layer accepts setOpacityModifyRGB but goes on reporting false. Colours must have
    // the exact type: the four-part one is refused, and so is the const view that the layer's own
    // getColor returns.
    const Case cases[] = {
        {"l:getBlendFunc().src, l:getBlendFunc().dst", "770,771"},
        // A copy: changed, it leaves the layer alone until it is set.
        {"(function() local b = l:getBlendFunc(); b.src = 1; return l:getBlendFunc().src end)()", "770"},
        {"(function() local b = l:getBlendFunc(); b.src = 1; l:setBlendFunc(b); return l:getBlendFunc().src end)()",
         "1"},
        {"l:setOpacityModifyRGB(true), l:isOpacityModifyRGB()", "nil,false"},
        {"l:setColor(ccc3(7, 8, 9))", ""},
        {"l:setColor(nil)", argError("setColor", 2, "nil", "value")},
        {"l:setColor(ccc4(7, 8, 9, 1))", argError("setColor", 2, "ccColor4B", "ccColor3B")},
        // A node's colour view is const: refused here, taken by a plain node.
        {"l:setColor(l:getColor())", argError("setColor", 2, "const ccColor3B", "ccColor3B")},
        {"CCNode:create():setColor(l:getColor())", ""},
        {"l:setBlendFunc()", argError("setBlendFunc", 2, "[no object]", "ccBlendFunc")},
        {"l:changeWidth('x')", argError("changeWidth", 2, "string", "number")},
        {"CCLayerColor.changeWidth(nil, 1)", "error: invalid 'self' in function 'changeWidth'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // 8 comes from the one accepted setColor on this layer, ccc3(7, 8, 9). The refused calls after
    // it must not have touched the colour.
    EXPECT_EQ(l->getColor().g, 8);
    EXPECT_EQ(l->getBlendFunc().src, 1u);

    struct Size
    {
        const char* code;
        float width, height;
    };
    // The sizes build on each other from the initial 5 x 6: changeWidth(11) must keep the height
    // 6, and changeHeight(12) must keep the width 11.
    const Size sizes[] = {
        {"l:changeWidth(11)", 11, 6},
        {"l:changeHeight(12)", 11, 12},
        {"l:changeWidthAndHeight(1.5, 2.5)", 1.5f, 2.5f},
    };
    for (const Size& s : sizes)
    {
        run(s.code);
        EXPECT_EQ(l->getContentSize().width, s.width) << s.code;
        EXPECT_EQ(l->getContentSize().height, s.height) << s.code;
    }

    // Opacities are cut to their low eight bits after truncation.
    const std::pair<const char*, int> opacities[] = {{"300", 44}, {"-1", 255}, {"127.9", 127}, {"0/0", 0}};
    // 300 is 256 + 44 and leaves 44, and -1 has all of its low eight bits set, which gives 255.
    // 127.9 loses its fraction first, and 0/0, which is not a number, ends as 0.
    for (const auto& o : opacities)
    {
        // The value is pasted in as Lua source, so 0/0 is worked out by Lua and reaches the
        // binding as a real NaN.
        run(std::string("l:setOpacity(") + o.first + ")");
        EXPECT_EQ(l->getOpacity(), o.second) << o.first;
    }
}

// Checks the three create forms first, then the setters and getters on a layer made without
// arguments.
TEST_F(CCLayerColorBindingTest, GradientLayer)
{
    // Without a vector the gradient runs along (0, -1), and a given vector such as (1, 0) replaces
    // that. The alphas of the two colours become separate start and end opacities, as the 128 in
    // the second row shows.
    const Case made[] = {
        {"(function() local g = CCLayerGradient:create(); local v = g:getVector(); local s = g:getStartColor()"
         " return luab.type(g), s.r, g:getStartOpacity(), g:getEndOpacity(), v.x, v.y end)()",
         "CCLayerGradient,0,255,255,0,-1"},
        {"(function() local g = CCLayerGradient:create(ccc4(255, 0, 0, 255), ccc4(0, 0, 200, 128))"
         " local v = g:getVector(); return g:getEndColor().b, g:getEndOpacity(), v.x, v.y end)()",
         "200,128,0,-1"},
        {"(function() local g = CCLayerGradient:create(ccc4(255, 0, 0, 255), ccc4(0, 0, 200, 128), ccp(1, 0))"
         " local v = g:getVector(); return g:getStartColor().r, v.x, v.y end)()",
         "255,1,0"},
    };
    expectCases(std::begin(made), std::end(made));

    run("g = CCLayerGradient:create()");
    CCLayerGradient* g = global<CCLayerGradient>("g");
    ASSERT_NE(g, nullptr);
    // The rows share one layer. The row about copies expects the blue 6 and the vector 0.5 set
    // above it, so it has to stay after them. Opacities are cut as on the plain colour layer: 300
    // becomes 44 and -1 becomes 255. setOpacityModifyRGB has no effect on the flag here either.
    const Case cases[] = {
        {"g:setStartColor(ccc3(1, 2, 3)), g:getStartColor().g", "nil,2"},
        {"g:setEndColor(ccc3(4, 5, 6)), g:getEndColor().b", "nil,6"},
        {"g:setStartOpacity(300), g:getStartOpacity()", "nil,44"},
        {"g:setEndOpacity(-1), g:getEndOpacity()", "nil,255"},
        {"g:setVector(ccp(0.5, 0.5)), g:getVector().x", "nil,0.5"},
        // Copies: changing them leaves the layer alone.
        {"(function() local c = g:getEndColor(); c.b = 99; local v = g:getVector(); v.x = 9;"
         " return g:getEndColor().b, g:getVector().x end)()",
         "6,0.5"},
        {"g:setCompressedInterpolation(false), g:isCompressedInterpolation()", "nil,false"},
        {"g:setCompressedInterpolation(true), g:isCompressedInterpolation()", "nil,true"},
        {"g:setOpacityModifyRGB(true), g:isOpacityModifyRGB()", "nil,false"},
        {"g:setVector(nil)", argError("setVector", 2, "nil", "value")},
        {"g:setStartColor(ccc4(1, 2, 3, 4))", argError("setStartColor", 2, "ccColor4B", "ccColor3B")},
        {"g:getBlendFunc().src", "770"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Reads the green channel, which no script row looked at, to show that the whole end colour
    // arrived.
    EXPECT_EQ(g->getEndColor().g, 5);
    // The vector must have survived both the edit of its copy and the refused nil. 0.5 has an
    // exact float value, so a plain comparison is enough.
    EXPECT_EQ(g->getVector().x, 0.5f);
}

}  // namespace
