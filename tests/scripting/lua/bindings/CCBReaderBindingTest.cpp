// The SceneBuilder module driven from Lua: a document loaded through the proxy, its sequence
// played over stepped frames with a callback keyframe reaching Lua, the proxy's handlers on
// menu items and controls, and the refused calls.

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "support/CcbDocumentWriter.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"

namespace lantern {
namespace test {
namespace {

/** A JS-controlled document: a root node with a menu item image and a control button; the
 *  sequence "s" (1 s) has a callback keyframe "1:go" at 0.5 s. */
std::string sceneDocument()
{
    // The strings handed to strings() include each text that str() and node() use further down,
    // including the empty one for the nodes' unset names, so a new name in the document has to be
    // added there too.
    CcbDocumentWriter w;
    // Fields are written strictly in sequence, so inserting or moving one shifts the meaning of
    // what follows. The 1 after "go" and the string itself form the key "1:go" that the script
    // registers under. children(2) makes the next two nodes the root's children, which is why a
    // test finds the item at index 0 and the button at index 1.
    w.header(5, true).strings({"CCNode", "CCMenuItemImage", "CCControlButton", "", "s", "go"})
        .u(1).f(1).str("s").u(0).s(-1)
        .u(1).f(0.5f).str("go").u(1)
        .u(0)
        .s(-1)
        .node("CCNode").str("").assign(0).animated(0).properties(0, 0).children(2)
        .node("CCMenuItemImage").str("").assign(0).animated(0).properties(0, 0).children(0)
        .node("CCControlButton").str("").assign(0).animated(0).properties(0, 0).children(0);
    return w.bytes();
}

class CCBReaderBindingTest : public DirectorBindingTest
{
protected:
    // The file has to be on disk and its directory on the search path before a script runs,
    // because the scripts ask for plain 'scene.ccbi'.
    void SetUp() override
    {
        DirectorBindingTest::SetUp();
        dir.write("scene.ccbi", sceneDocument());
        CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
        // Both objects are retained because the scripts use them as globals across several run()
        // and eval() calls, and one test drains the autorelease pool in between.
        run("proxy = CCBProxy:create(); proxy:retain(); reader = proxy:createCCBReader(); reader:retain()");
    }
    void TearDown() override
    {
        // Balances the two retains of SetUp, and needs the Lua state, so it comes before the base
        // fixture's teardown.
        run("reader:release(); proxy:release()");
        DirectorBindingTest::TearDown();
        // Drops the search path added in SetUp; otherwise a later test would still look in the
        // temporary directory, which goes with this fixture.
        CCFileUtils::purgeFileUtils();
    }

    // Builds the text eval() gives for a failed engine assertion, in contrast to argError(), which
    // is for arguments the binding itself turns down.
    static std::string asserted(const std::string& message) { return "error: ASSERT FAILED ON LUA EXECUTE: " + message; }

    TempDir dir;
};

TEST_F(CCBReaderBindingTest, LoadedSequenceCallsTheLuaFunctionOfItsCallbackKeyframe)
{
    // The callback is registered under type and name, '1:go', before the sequence starts. Passing
    // true as the last argument makes the proxy the reader's owner, which the first case below
    // checks.
    run("hits = 0; node = proxy:readCCBFromFile('scene.ccbi', reader, true); "
        "manager = reader:getAnimationManager(); "
        "manager:setCallFuncForLuaCallbackNamed(CCCallFunc:create(function() hits = hits + 1 end), '1:go'); "
        "scene = CCScene:create(); scene:addChild(node); d:runWithScene(scene)");
    // Results are joined with commas, so "ctl,,true" reads as: the setter repeats 'ctl', then
    // repeats nil as an empty string, and the stored name is empty afterwards. The nil running
    // name shows that loading alone starts no sequence.
    const Case before[] = {
        {"luab.type(node), node:getChildrenCount(), luab.type(reader:getOwner())", "CCNode,2,CCBProxy"},
        {"manager:getKeyframeCallbacks():count(), manager:getRunningSequenceName(), "
         "manager:getLastCompletedSequenceName() == ''",
         "1,nil,true"},
        {"manager:setDocumentControllerName('ctl'), manager:setDocumentControllerName(nil), "
         "manager:getDocumentControllerName() == ''",
         "ctl,,true"},
    };
    expectCases(std::begin(before), std::end(before));

    run("manager:runAnimationsForSequenceNamed('s')");
    frame();
    // One frame in, the sequence runs but its keyframe at 0.5 s is still ahead.
    EXPECT_EQ("s,0", eval("manager:getRunningSequenceName(), hits"));
    // With the frame above this makes 41, enough to pass 0.5 s: at a step of 1/60 s, for example,
    // about 0.68 s. The 30 further frames make 71, about 1.18 s, beyond the sequence's end at 1 s.
    for (int i = 0; i < 40; i++)
        frame();
    EXPECT_EQ("1", eval("hits"));
    for (int i = 0; i < 30; i++)
        frame();
    // The count is still 1 at the end, so the keyframe fired once, and the finished sequence has
    // moved from running to last completed.
    EXPECT_EQ("s,nil,1", eval("manager:getLastCompletedSequenceName(), manager:getRunningSequenceName(), hits"));
}

TEST_F(CCBReaderBindingTest, ProxyBindsHandlersToMenuItemsAndControls)
{
    // Handler ids are counted relative to this value, so those already held by the fixture do not
    // matter.
    int baseline = handlerCount();
    // A reader of its own, which the pool drain at the end takes with the document.
    run("node = proxy:readCCBFromFile('scene.ccbi', proxy:createCCBReader(), false); node:retain(); "
        "item = node:getChildren():objectAtIndex(0); button = node:getChildren():objectAtIndex(1); "
        "clicks, events = 0, {}");
    // Loading through the reader directly, with no owner argument, leaves the owner nil. The
    // function called on the spot lets several statements stand where eval() wants an expression.
    EXPECT_EQ("nil", eval("(function() local r = proxy:createCCBReader(); r:load('scene.ccbi'); return r:getOwner() end)()"));
    EXPECT_EQ("CCMenuItemImage,CCControlButton,CCNode,nil",
              eval("proxy:getNodeTypeName(item), proxy:getNodeTypeName(button), proxy:getNodeTypeName(node), "
                   "proxy:getNodeTypeName(nil)"));

    run("proxy:setCallback(item, function() clicks = clicks + 1 end, 96); item:activate()");
    EXPECT_EQ("1", eval("clicks"));
    // The mask 96 is 32 + 64. Event 1 is outside it, so the three sends add two entries to events.
    run("proxy:setCallback(button, function(e) events[#events + 1] = 'hit' end, 96); "
        "button:sendActionsForControlEvents(1); button:sendActionsForControlEvents(32); "
        "button:sendActionsForControlEvents(64)");
    EXPECT_EQ("2", eval("#events"));
    // One id for the item and one for the button, although the button's handler covers two events.
    EXPECT_EQ(baseline + 2, handlerCount());
    // One id serves both events: replacing the handler of one keeps it for the other.
    run("button:addHandleOfControlEvent(function() events[#events + 1] = 'new' end, 32); "
        "button:sendActionsForControlEvents(32); button:sendActionsForControlEvents(64)");
    EXPECT_EQ("new,hit", eval("events[3], events[4]"));
    // The new handler took event 32 while the old one still serves 64, so the button now holds two
    // ids and the item one.
    EXPECT_EQ(baseline + 3, handlerCount());
    // Event 32 was the new handler's sole event, so its id goes with the removal; the old handler
    // still answers 64.
    run("button:removeHandleOfControlEvent(32); button:sendActionsForControlEvents(64)");
    EXPECT_EQ("hit", eval("events[5]"));
    EXPECT_EQ(baseline + 2, handlerCount());

    // Nothing registered: the id is given back.
    run("proxy:setCallback(button, function() end, 0); proxy:setCallback(CCNode:create(), function() end); "
        "proxy:setCallback(nil, function() end)");
    EXPECT_EQ(baseline + 2, handlerCount());
    // Argument 1 is the proxy itself, so the handler is argument 3. The refusal leaves the count,
    // and with it the item's earlier handler, as it was.
    EXPECT_EQ(argError("setCallback", 3, "nil", "[not function]"), eval("proxy:setCallback(item, nil)"));
    EXPECT_EQ(baseline + 2, handlerCount());

    run("node:release()");
    // The script's own reference is gone by now; draining the pool drops what the autoreleased
    // objects still hold, so the document is destroyed and its handlers with it.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline, handlerCount()) << "the item and the control give their ids back";
}

TEST_F(CCBReaderBindingTest, RefusedArgumentsAndReadersWithoutLibrary)
{
    // This manager belongs to no document, so the cases see its initial state: no root container
    // size, no running sequence.
    run("manager = CCBAnimationManager:new_local()");
    // The first two cases end alike because the fresh manager's root container size is nil as
    // well. A reader made with new_local, unlike one from the proxy, loads nothing and returns
    // nil. setResolutionScale wants the class table as argument 1; given an instance, it reports
    // the same name as both found and expected.
    const Case cases[] = {
        {"reader:load('scene.ccbi', nil, manager:getRootContainerSize())", argError("load", 3, "nil", "[no object]")},
        {"reader:load('scene.ccbi', nil, nil)", argError("load", 3, "nil", "[no object]")},
        {"luab.type(reader:load('scene.ccbi')), luab.type(reader:load('scene.ccbi', nil, CCSizeMake(10, 10)))",
         "CCNode,CCNode"},
        {"CCBReader:new_local():load('scene.ccbi')", "nil"},
        {"CCBReader:new_local():readUTF8()", ""},
        {"proxy:readCCBFromFile('', reader, true), proxy:readCCBFromFile('scene.ccbi', nil, true)", "nil,nil"},
        {"reader:setCCBRootPath(nil)", asserted("CCBReader::setCCBRootPath: the path is nil; the root path is kept")},
        {"manager:addNode(nil, CCDictionary:create())", argError("addNode", 2, "nil", "CCNode")},
        {"manager:moveAnimationsFromNode(CCNode:create(), nil)",
         argError("moveAnimationsFromNode", 3, "nil", "CCNode")},
        {"manager:setSequences(nil)", argError("setSequences", 2, "nil", "CCArray")},
        {"manager:runAnimationsForSequenceNamed('none'), manager:getRunningSequenceName()", "nil,nil"},
        {"reader.setResolutionScale(reader, 1)", argError("setResolutionScale", 1, "CCBReader", "CCBReader")},
        {"manager:getContainerSize(nil).width, manager:init()", "0,true"},
        // The manager keeps and hands out copies: an array the script writes cannot make it hold itself.
        {"(function() local a = CCArray:create() manager:setSequences(a) a:addObject(manager) "
         "manager:getSequences():addObject(manager) manager:getDocumentOutletNodes():addObject(manager) "
         "return manager:getSequences():count(), manager:getDocumentOutletNodes():count() end)()",
         "0,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
