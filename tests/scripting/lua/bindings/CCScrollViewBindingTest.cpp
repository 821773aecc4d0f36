// Scroll views driven from Lua: offsets, zoom, children, the container's size record, the scroll
// and zoom handlers, and views made by new before and after their init.

#include <iterator>
#include <string>

#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// Every test starts with a 100 x 100 view, the global v, whose content is 300 x 400 and which is
// already in the scene. The global offset() returns the scroll position with a colon between x and
// y, because commas separate the values of a result.
class CCScrollViewBindingTest : public test::ExtensionBindingTest
{
protected:
    void SetUp() override
    {
        ExtensionBindingTest::SetUp();
        run("v = CCScrollView:create(CCSizeMake(100, 100))\n"
            "v:setContentSize(CCSizeMake(300, 400))\n"
            "scene:addChild(v)\n"
            "function offset() local p = v:getContentOffset(); return p.x .. ':' .. p.y end");
    }
};

TEST_F(CCScrollViewBindingTest, OffsetsZoomAndChildren)
{
    // The cases share v and run in order. The smallest offset is view size minus content size: 100
    // - 300 = -200 and 100 - 400 = -300. The node at 20 lies within the 100 points shown and the
    // one at 200 beyond them, even with the offset of -5 left by an earlier case.
    // setContainer(nil) leaves the present container in place, so its type is still CCLayer.
    const Case cases[] = {
        {"v:setContentOffset(ccp(-10, -20)), offset()", "nil,-10:-20"},
        {"v:setContentOffset(ccp(-5, -5), nil), offset()", "nil,-5:-5"},
        {"(function() local p = v:minContainerOffset(); return p.x, p.y end)()", "-200,-300"},
        {"v:setZoomScale(1.5), v:getZoomScale()", "nil,1"},  // the zoom limits of a new view are 1 and 1
        {"v:setZoomScale(2, false), v:getZoomScale()", "nil,1"},
        {"v:setDirection(kCCScrollViewDirectionNone), v:getDirection()", "nil,-1"},
        {"(function() local n = CCNode:create(); v:addChild(n, 3, 7); return n:getParent() == v:getContainer(), "
         "n:getZOrder(), n:getTag() end)()",
         "true,3,7"},
        {"(function() local n = CCNode:create(); v:addChild(n, 2); return n:getParent() == v:getContainer() end)()",
         "true"},
        {"(function() local n = CCNode:create(); n:setContentSize(CCSizeMake(10, 10)); n:setPosition(20, 20); "
         "local a = v:isNodeVisible(n); n:setPosition(200, 20); return a, v:isNodeVisible(n) end)()",
         "true,false"},
        {"v:pause(nil), v:resume(nil)", "nil"},
        {"v:setContainer(nil), luab.type(v:getContainer())", "nil,CCLayer"},
        {"size(v:getViewSize())", "100 x 100"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCScrollViewBindingTest, NilIsRefusedWhereTheEngineNeedsAnObject)
{
    const char* calls[] = {"v:addChild(nil)", "v:addChild(nil, 1)", "v:addChild(nil, 1, 2)", "v:isNodeVisible(nil)",
                           "v:ccTouchBegan(nil, nil)", "v:ccTouchMoved(nil, nil)", "v:ccTouchEnded(nil, nil)",
                           "v:ccTouchCancelled(nil, nil)"};
    // find() must return 0, so the message has to begin with this text; an error raised elsewhere,
    // or none at all, fails the check.
    for (const char* call : calls)
        EXPECT_EQ(0u, eval(call).find("error: error in function '")) << call << ": " << eval(call);
    // The order value is argument 3, counted after the view and the child.
    EXPECT_EQ(test::BindingScript::argError("addChild", 3, "string", "number"), eval("v:addChild(CCNode:create(), 'x')"));
}

TEST_F(CCScrollViewBindingTest, TheContentSizeFollowsTheContainerUntilItGoes)
{
    // s is not a copy but the container's own size record, so it shows the later change to 50 x 60
    // without being fetched again.
    run("s = v:getContentSize()");
    EXPECT_EQ("300 x 400", eval("size(s)"));
    run("v:setContentSize(CCSizeMake(50, 60))");
    EXPECT_EQ("50 x 60", eval("size(s)"));
    // A new container: the record of the old one is gone with it.
    run("v:setContainer(CCLayer:create())");
    // Lets the old container go, and s with it; using s afterwards is a Lua error and not a read
    // of freed memory.
    frame();
    EXPECT_EQ("error: invalid 'self' in accessing variable 'width'", eval("s.width"));
    // The size of the new layer, which starts as large as the window.
    EXPECT_EQ("480 x 320", eval("size(v:getContentSize())"));
}

TEST_F(CCScrollViewBindingTest, HandlersGetTheEmptyString)
{
    const int before = handlerCount();
    // The handler records how many arguments it got and then their text. The result '1:' therefore
    // means one argument that is the empty string, which differs from no argument, '0:'.
    run("got = {}\n"
        "v:registerScriptHandler(function(...) got[#got + 1] = select('#', ...) .. ':' .. tostring(...) end,"
        " CCScrollView.kScrollViewScroll)\n"
        "v:setContentOffset(ccp(-1, -1))");
    EXPECT_EQ("1:", eval("got[1]"));
    // No zoom handler: a zoom calls nothing.
    run("got = {}; v:setDelegate(nil); v:setZoomScale(1)");
    EXPECT_EQ("0", eval("#got"));
    EXPECT_EQ("true", eval("v:getUserObject() ~= nil"));
    // Registering again for the same event replaces the first function: only 'second' is recorded
    // and the handler count is one above the start, not two. It also works after setDelegate(nil).
    run("v:registerScriptHandler(function() got[#got + 1] = 'second' end, CCScrollView.kScrollViewScroll)\n"
        "v:setContentOffset(ccp(-2, -2))");
    EXPECT_EQ("second", eval("table.concat(got, ',')"));
    EXPECT_EQ(before + 1, handlerCount());
    run("v:unregisterScriptHandler(CCScrollView.kScrollViewScroll)");
    // 0 stands for no handler.
    EXPECT_EQ("0", eval("v:getScriptHandler(CCScrollView.kScrollViewScroll)"));
    EXPECT_EQ(before, handlerCount());
    // A script that replaces the user object leaves the view a delegate that still works.
    run("v:registerScriptHandler(function() got[#got + 1] = 'third' end, CCScrollView.kScrollViewScroll)\n"
        "v:setUserObject(nil)\n"
        "collectgarbage()");
    // Together with the collection above, this drops whatever only the pool or Lua still held, so
    // the scroll that follows must work without the replaced user object.
    CCPoolManager::sharedPoolManager()->pop();
    run("v:setContentOffset(ccp(-3, -3))");
    // got was not emptied since the last check, so 'second' is still in front.
    EXPECT_EQ("second,third", eval("table.concat(got, ',')"));
    // Only the first 44 characters have to agree; what follows in the message is not compared.
    EXPECT_EQ(test::BindingScript::argError("registerScriptHandler", 2, "number", "function").substr(0, 44),
              eval("v:registerScriptHandler(1, 0)").substr(0, 44));
}

TEST_F(CCScrollViewBindingTest, AViewFromNewRefusesContainerWorkUntilInit)
{
    run("n = CCScrollView:new()");
    setGlobal("touch", finger(1, 1), "CCTouch");
    // The cases take n through its states, so their order matters. Without a container most calls
    // are refused, while getContainer, setContentSize and updateInset are accepted. A container
    // makes the content size readable, but the touch call is refused until init(), which also sets
    // the 200 x 200 view size. delete() ends n, so no later case may use it.
    const Case cases[] = {
        {"n:getContentSize()", "error: view not initialised in function 'getContentSize'"},
        {"n:getContentOffset()", "error: view not initialised in function 'getContentOffset'"},
        {"n:setContentOffset(ccp(1, 1))", "error: view not initialised in function 'setContentOffset'"},
        {"n:setZoomScale(2)", "error: view not initialised in function 'setZoomScale'"},
        {"n:minContainerOffset()", "error: view not initialised in function 'minContainerOffset'"},
        {"n:addChild(CCNode:create())", "error: view not initialised in function 'addChild'"},
        {"n:pause(nil)", "error: view not initialised in function 'pause'"},
        {"n:getContainer(), n:setContentSize(CCSizeMake(1, 1)), n:updateInset()", "nil,nil"},
        // A container alone gives no touch list.
        {"n:setContainer(CCLayer:create()), size(n:getContentSize())", "nil,480 x 320"},
        {"n:ccTouchCancelled(touch, nil)", "error: view not initialised in function 'ccTouchCancelled'"},
        {"n:init(), size(n:getViewSize()), n:isBounceable()", "true,200 x 200,true"},
        {"n:ccTouchCancelled(touch, nil)", ""},
        {"n:delete()", ""},
        {"CCScrollView:new_local():initWithViewSize(CCSizeMake(5, 5), CCNode:create())", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
