// Scene transitions made and run from Lua: every class through its create, with the engine's
// refusal of a nil or running incoming scene; the short and long forms of the flips, the fade
// and the page turn; the two base classes that cannot be made; replaceScene with a transition
// played over frames.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"

using namespace lantern;
using lantern::test::HeadlessGL;

namespace {

// Makes scene transitions from Lua and checks their type, stored settings, scene references and
// behaviour when played. SetUp starts a red scene under the global running, which serves as the
// outgoing scene, and keeps a second one in incoming as the usual target. Creation tests compare
// retain counts to show that neither refused nor finished transitions hold on to a scene. The last
// test hands transitions to replaceScene, advances frame by frame until the new scene runs, and
// checks the node events and a pixel of the result.
class CCTransitionBindingTest : public test::DirectorBindingTest
{
protected:
    void SetUp() override
    {
        DirectorBindingTest::SetUp();
        colourScene("running", "ccc4(255, 0, 0, 255)");
        // The extra retain keeps incoming alive when a test empties the autorelease pool. TearDown
        // gives it back.
        run("d:runWithScene(running)\n"
            "incoming = CCScene:create()\n"
            "incoming:retain()");
        // A frame has to pass so that the director takes up the scene; a transition needs a
        // running scene to leave from.
        frame();
    }

    void TearDown() override
    {
        // Must happen before the base TearDown, while the Lua state that holds the global can
        // still run code.
        run("incoming:release()");
        DirectorBindingTest::TearDown();
    }

    /** The transition a Lua expression makes, kept in the global t. */
    CCTransitionScene* made(const std::string& expr)
    {
        run("t = " + expr);
        return global<CCTransitionScene>("t");
    }
};

/** A class and the arguments its create takes after the duration and the scene. */
struct Kind
{
    const char* cls;
    // Starts with its own comma so that it can be appended directly after the scene argument; an
    // empty string selects the short form.
    const char* extra;
};

// A class with two forms of create is listed twice, once for each. CCTransitionSceneOriented and
// CCTransitionPageTurn appear only with their extra argument, because without it their create
// raises.
const Kind kKinds[] = {
    {"CCTransitionSceneOriented", ", kCCTransitionOrientationUpOver"},
    {"CCTransitionRotoZoom", ""},
    {"CCTransitionJumpZoom", ""},
    {"CCTransitionMoveInL", ""},
    {"CCTransitionMoveInR", ""},
    {"CCTransitionMoveInT", ""},
    {"CCTransitionMoveInB", ""},
    {"CCTransitionSlideInL", ""},
    {"CCTransitionSlideInR", ""},
    {"CCTransitionSlideInB", ""},
    {"CCTransitionSlideInT", ""},
    {"CCTransitionShrinkGrow", ""},
    {"CCTransitionFlipX", ""},
    {"CCTransitionFlipX", ", kCCTransitionOrientationLeftOver"},
    {"CCTransitionFlipY", ""},
    {"CCTransitionFlipY", ", kCCTransitionOrientationDownOver"},
    {"CCTransitionFlipAngular", ""},
    {"CCTransitionFlipAngular", ", kCCTransitionOrientationLeftOver"},
    {"CCTransitionZoomFlipX", ""},
    {"CCTransitionZoomFlipX", ", kCCTransitionOrientationLeftOver"},
    {"CCTransitionZoomFlipY", ""},
    {"CCTransitionZoomFlipY", ", kCCTransitionOrientationDownOver"},
    {"CCTransitionZoomFlipAngular", ""},
    {"CCTransitionZoomFlipAngular", ", kCCTransitionOrientationLeftOver"},
    {"CCTransitionFade", ""},
    {"CCTransitionFade", ", ccc3(0, 0, 255)"},
    {"CCTransitionCrossFade", ""},
    {"CCTransitionTurnOffTiles", ""},
    {"CCTransitionSplitCols", ""},
    {"CCTransitionSplitRows", ""},
    {"CCTransitionFadeTR", ""},
    {"CCTransitionFadeBL", ""},
    {"CCTransitionFadeUp", ""},
    {"CCTransitionFadeDown", ""},
    {"CCTransitionPageTurn", ", false"},
    {"CCTransitionProgressRadialCCW", ""},
    {"CCTransitionProgressRadialCW", ""},
    {"CCTransitionProgressHorizontal", ""},
    {"CCTransitionProgressVertical", ""},
    {"CCTransitionProgressInOut", ""},
    {"CCTransitionProgressOutIn", ""},
};

TEST_F(CCTransitionBindingTest, EveryClassMakesItsOwnKindAndRefusesANilOrRunningScene)
{
    CCScene* running = global<CCScene>("running");
    CCScene* incoming = global<CCScene>("incoming");
    ASSERT_TRUE(running && incoming);
    // The baseline before any transition exists, compared again once the pool has been emptied.
    const unsigned runningRefs = running->retainCount();
    for (const Kind& k : kKinds)
    {
        const std::string cls = k.cls;
        // Left open after the duration, for example CCTransitionFade:create(0.5, so that the scene
        // and the extra arguments can be filled in for three different calls.
        const std::string create = cls + ":create(0.5, ";
        // A transition is a scene, a layer and a node.
        EXPECT_EQ(cls + ",7,0,false",
                  results("local t = " + create + "incoming" + k.extra + ")\n"
                          "t:setTag(7)\n"
                          "return luab.type(t), t:getTag(), t:getChildrenCount(), t:isKeypadEnabled()"))
            << cls << k.extra;
        // A refused transition is gone at once and holds neither scene.
        const unsigned before = running->retainCount();
        // nil passes the argument check for a scene and is refused by the engine itself, so the
        // message is an assertion and not an argument error.
        EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: Argument scene must be non-nil",
                  eval(create + "nil" + k.extra + ")"))
            << cls << k.extra;
        // The outgoing scene is the one the director is running, so passing running makes both
        // ends the same.
        EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: Incoming scene must be different from the outgoing scene",
                  eval(create + "running" + k.extra + ")"))
            << cls << k.extra;
        // The count in before was taken after the successful create, whose transition may still
        // hold the running scene. Equality therefore speaks only for the two refused ones.
        EXPECT_EQ(running->retainCount(), before) << cls << k.extra;
    }
    // The made ones go with the pool.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(running->retainCount(), runningRefs);
    // The one reference left is the retain from SetUp.
    EXPECT_EQ(incoming->retainCount(), 1u);
}

/** Reads back what a transition was made with. */
struct Made
{
    const char* expr;
    // A plain function that turns one property into text, so that orientations, colours and flags
    // fit in the same table.
    std::string (*read)(CCTransitionScene*);
    const char* expected;
};

std::string orientation(CCTransitionScene* t)
{
    // The cast tells whether the transition has an orientation at all. For one that does not, the
    // returned text makes the comparison fail readably where a null pointer would crash.
    auto* o = dynamic_cast<CCTransitionSceneOriented*>(t);
    return o ? std::to_string(o->getOrientation()) : "not oriented";
}

std::string colour(CCTransitionScene* t)
{
    auto* f = dynamic_cast<CCTransitionFade*>(t);
    if (!f)
        return "not a fade";
    const ccColor4B& c = f->getColor();
    // The components are bytes; to_string widens them to int, so they print as numbers and not as
    // characters.
    return std::to_string(c.r) + ":" + std::to_string(c.g) + ":" + std::to_string(c.b);
}

std::string inOnTop(CCTransitionScene* t) { return t->isInSceneOnTop() ? "true" : "false"; }

TEST_F(CCTransitionBindingTest, ShortFormsTakeTheEngineDefaultsAndLongFormsTheirArgument)
{
    // The orientation 1.7 is cut to 1, and the blue of 300 wraps in a byte to 300 - 256 = 44.
    // Without an argument the X and angular flips use 1, right over, and the Y flips use 0, up
    // over.
    const Made cases[] = {
        {"CCTransitionFlipX:create(1, incoming)", orientation, "1"},
        {"CCTransitionFlipX:create(1, incoming, kCCTransitionOrientationLeftOver)", orientation, "0"},
        {"CCTransitionFlipY:create(1, incoming)", orientation, "0"},
        {"CCTransitionFlipY:create(1, incoming, kCCTransitionOrientationDownOver)", orientation, "1"},
        {"CCTransitionFlipAngular:create(1, incoming)", orientation, "1"},
        {"CCTransitionZoomFlipX:create(1, incoming)", orientation, "1"},
        {"CCTransitionZoomFlipY:create(1, incoming)", orientation, "0"},
        {"CCTransitionZoomFlipAngular:create(1, incoming)", orientation, "1"},
        {"CCTransitionSceneOriented:create(1, incoming, 1.7)", orientation, "1"},
        {"CCTransitionFade:create(1, incoming)", colour, "0:0:0"},
        {"CCTransitionFade:create(1, incoming, ccc3(10, 20, 300))", colour, "10:20:44"},
        // Turning backwards draws the incoming scene on top; nil reads as false.
        {"CCTransitionPageTurn:create(1, incoming, true)", inOnTop, "true"},
        {"CCTransitionPageTurn:create(1, incoming, nil)", inOnTop, "false"},
        {"CCTransitionPageTurn:create(1, incoming, false)", inOnTop, "false"},
        // The scene argument takes any scene, a transition too.
        {"CCTransitionMoveInR:create(1, CCTransitionFade:create(1, incoming))", inOnTop, "true"},
    };
    for (const Made& c : cases)
    {
        CCTransitionScene* t = made(c.expr);
        // Stops the test before the reader is handed a null transition.
        ASSERT_NE(t, nullptr) << c.expr;
        EXPECT_EQ(c.expected, c.read(t)) << c.expr;
    }
}

TEST_F(CCTransitionBindingTest, ArgumentErrorsAndTheBaseClasses)
{
    // Left over and up over share the value 0, right over and down over the value 1, so the number
    // alone does not tell the axis. With a colon call the class is argument #1, the duration #2,
    // the scene #3 and the extra #4. Calling CCTransitionCrossFade.create with a dot moves the
    // duration into the class's place, which is why argument #1 is reported as a number.
    const Case cases[] = {
        {"kCCTransitionOrientationLeftOver, kCCTransitionOrientationRightOver, "
         "kCCTransitionOrientationUpOver, kCCTransitionOrientationDownOver",
         "0,1,0,1"},
        // Neither flip form takes a string: the long form's view of the arguments is reported.
        {"CCTransitionFlipX:create(1, incoming, 'x')", argError("create", 4, "string", "number")},
        {"CCTransitionFlipX:create(1, incoming, 1, 2)", argError("create", 5, "number", "[no object]")},
        {"CCTransitionSceneOriented:create(1, incoming)", argError("create", 4, "[no object]", "number")},
        {"CCTransitionFade:create(1, incoming, nil)", argError("create", 4, "nil", "value")},
        {"CCTransitionFade:create(1, incoming, incoming:getColor())",
         argError("create", 4, "const ccColor3B", "ccColor3B")},
        {"CCTransitionPageTurn:create(1, incoming)", argError("create", 4, "[no object]", "boolean")},
        {"CCTransitionRotoZoom:create('x', incoming)", argError("create", 2, "string", "number")},
        {"CCTransitionMoveInL:create(1, CCNode:create())", argError("create", 3, "CCNode", "CCScene")},
        {"CCTransitionCrossFade.create(1, incoming)", argError("create", 1, "number", "CCTransitionCrossFade")},
        // The bases have no create of their own: the scene's refuses their class tables.
        {"CCTransitionScene.create == CCScene.create, CCTransitionProgress.create == CCScene.create, "
         "CCTransitionMoveInR.create ~= CCTransitionMoveInL.create",
         "true,true,true"},
        {"CCTransitionScene:create(1, incoming)", argError("create", 1, "class CCTransitionScene", "CCScene")},
        {"CCTransitionProgress:create(1, incoming)", argError("create", 1, "class CCTransitionProgress", "CCScene")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCTransitionBindingTest, ReplaceScenePlaysTheTransitionAndLandsOnTheNewScene)
{
    struct Play
    {
        const char* create;  // the transition around the global nextScene
        const char* type;
    };
    // The plays form a chain: the scene one of them lands on is the scene the next one leaves.
    const Play plays[] = {
        {"CCTransitionFade:create(0.1, nextScene, ccc3(0, 255, 0))", "CCTransitionFade"},
        {"CCTransitionFlipX:create(0.1, nextScene, kCCTransitionOrientationLeftOver)", "CCTransitionFlipX"},
        {"CCTransitionSlideInT:create(0.1, nextScene)", "CCTransitionSlideInT"},
        {"CCTransitionCrossFade:create(0.1, nextScene)", "CCTransitionCrossFade"},
        {"CCTransitionTurnOffTiles:create(0.1, nextScene)", "CCTransitionTurnOffTiles"},
        {"CCTransitionPageTurn:create(0.1, nextScene, true)", "CCTransitionPageTurn"},
        {"CCTransitionProgressRadialCW:create(0.1, nextScene)", "CCTransitionProgressRadialCW"},
    };
    // Each scene's events, named by whether it is the incoming one.
    run("function listen(scene)\n"
        "  scene:addNodeEventListener(NODE_EVENT, function(e)\n"
        "    events[#events + 1] = (rawequal(scene, nextScene) and 'in:' or 'out:') .. e.name end)\n"
        "end\n"
        "listen(running)");
    // Target colours alternate, starting with blue because the first outgoing scene is red. A
    // transition that never reached its target would thus leave the wrong colour on screen.
    bool blue = true;
    for (const Play& p : plays)
    {
        SCOPED_TRACE(p.create);
        // Reassigning nextScene also relabels the previous target. Its listener compares against
        // the global at the time of the event, so the scene that reported in: during the last play
        // reports out: in this one.
        colourScene("nextScene", blue ? "ccc4(0, 0, 255, 255)" : "ccc4(255, 0, 0, 255)");
        // The list is emptied and the listener attached before replaceScene, so the enter event of
        // the new scene is caught and nothing from the last play remains.
        run("events = {}\n"
            "listen(nextScene)\n"
            "d:replaceScene(" + std::string(p.create) + ")");
        // replaceScene takes effect with the next frame, after which the transition itself is the
        // running scene.
        frame();
        EXPECT_EQ(p.type, eval("luab.type(d:getRunningScene())"));
        int frames = 1;
        // The limit of 60 only keeps a transition that never ends from hanging the test; the
        // tighter bound of 20 below is the real expectation for 0.1 seconds.
        while (eval("rawequal(d:getRunningScene(), nextScene)") != "true" && frames < 60)
        {
            frame();
            ++frames;
        }
        EXPECT_LT(frames, 20);
        // The old scene is told of the start before the new one enters, and is cleaned up last,
        // after the new one has finished its entry. A missing, repeated or reordered event changes
        // the joined text.
        EXPECT_EQ("out:exitTransitionStart,in:enter,out:exit,in:enterTransitionFinish,out:cleanup",
                  eval("table.concat(events, ',')"));
        const test::Rgba expected = blue ? test::Rgba{0, 0, 255, 255} : test::Rgba{255, 0, 0, 255};
        // Draws once more with the new scene running by itself, so the pixel does not come from
        // the last frame of the transition.
        frame();
        EXPECT_TRUE(HeadlessGL::pixel(32, 32).near(expected)) << HeadlessGL::pixel(32, 32);
        blue = !blue;
    }
}

}  // namespace
