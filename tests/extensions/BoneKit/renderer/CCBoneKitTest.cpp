/*
 * Tests a skeleton node from loading to destruction: what it draws, which script events it sends,
 * and who owns it. Tests write a skeleton "s" and an atlas "s" to disk and build the node from
 * them. They then either advance the node by hand with update() or let the director's scheduler do
 * it. Script calls land in the recording engine, and the checks read them back by event type or
 * handler id. Several tests also pin down reference counts, so the order of pool pushes, retains
 * and releases in them is part of the test.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoneKitRendererFixture.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/events/Event.h"
#include "extensions/BoneKit/renderer/CCBoneKit.h"
#include "extensions/BoneKit/renderer/CCDBAtlasNode.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "support/HeadlessGL.h"
#include "textures/CCTexture2D.h"

using namespace boneKit;
using lantern::CCNode;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;
using lantern::test::Rgba;

namespace {

// Builds nodes from real files and reads the script engine's log. The skeleton and the atlas share
// the name "s", which is how the slot's image "sq" is found. The base fixture destroys the manager
// in TearDown, so data loaded by one test is not there for the next.
class CCBoneKitTest : public test::BoneKitRendererFixture
{
protected:
    /** A node of armature "a" from files written with the given skeleton. */
    CCBoneKit* load(const std::string& skeleton)
    {
        // A second load in one test writes the same directory again, and the manager already holds
        // data named "s" by then.
        const std::string path = writeSkeletonDir("hero", skeleton, atlasXml());
        return CCBoneKit::createByFiles(path + "/skeleton.xml", path + "/texture.xml", "a", "", "s", "", "");
    }
    // Follows slot, display wrapper and engine node down to the drawn image. A missing slot, an
    // empty slot or a display of another type gives null, so callers assert on the result. The
    // node itself must not be null.
    static lantern::CCDBAtlasNode* image(CCBoneKit* node)
    {
        Slot* slot = node->getArmature()->getSlot("slot");
        CCDBNode* display = slot ? dynamic_cast<CCDBNode*>(slot->getDisplay()) : nullptr;
        return display ? dynamic_cast<lantern::CCDBAtlasNode*>(display->getNode()) : nullptr;
    }
    // Script events of one type, copied out of the log in the order they were recorded, so the
    // result stays valid while further events arrive.
    std::vector<RecordingScriptEngine::Call> events(const std::string& type) const
    {
        std::vector<RecordingScriptEngine::Call> found;
        for (const RecordingScriptEngine::Call& call : engine->callsNamed("executeEvent"))
        {
            if (call.str == type)
            {
                found.push_back(call);
            }
        }
        return found;
    }
    // Counts rather than answering yes or no, so that releasing one handler id twice shows up as
    // 2.
    int releasedCount(int handler) const
    {
        int count = 0;
        for (const RecordingScriptEngine::Call& call : engine->callsNamed("removeScriptHandler"))
        {
            count += call.handler == handler ? 1 : 0;
        }
        return count;
    }
};

// Follows one image from skeleton space to window pixels, where y points up. The bone's y of 20
// becomes -20, and the node's own y of 40 lifts that to 20. With the pivot at the top-left corner,
// the 4 x 4 image hangs down from there.
TEST_F(CCBoneKitTest, DrawsTheSubTextureWhereTheSlotPutsIt)
{
    // Bone at (10, 20) in skeleton space (y down), pivot at the image's top-left corner.
    CCBoneKit* node = load(skeletonXml(10, 20, 0, 0));
    ASSERT_NE(nullptr, node);
    lantern::CCDBAtlasNode* shown = image(node);
    ASSERT_NE(nullptr, shown);
    EXPECT_FLOAT_EQ(10, shown->getPositionX());
    EXPECT_FLOAT_EQ(-20, shown->getPositionY());
    // Nearest-neighbour sampling keeps the red half of image.png, which borders the sub-texture,
    // from bleeding into the green edge.
    shown->getTexture()->setAliasTexParameters();
    // Without this shift the image would lie at negative y, outside the surface.
    node->setPosition(lantern::CCPoint(0, 40));
    // Starts from transparent black, so a pixel the node did not draw reads as four zeros.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    node->visit();
    // The image covers x 10..14 and y 16..20 of the window.
    EXPECT_TRUE(HeadlessGL::pixel(12, 18).near({0, 255, 0, 255})) << HeadlessGL::pixel(12, 18);
    // The three outside probes sit above, to the left and to the right of the image, so a wrong
    // flip or offset fails at least one of them.
    EXPECT_TRUE(HeadlessGL::pixel(12, 22).near({0, 0, 0, 0})) << HeadlessGL::pixel(12, 22);
    EXPECT_TRUE(HeadlessGL::pixel(8, 18).near({0, 0, 0, 0})) << HeadlessGL::pixel(8, 18);
    EXPECT_TRUE(HeadlessGL::pixel(15, 18).near({0, 0, 0, 0})) << HeadlessGL::pixel(15, 18);
}

// Multipliers in the file are percentages: 50 gives 0.5 * 255 = 127.5, cut to 127. 120 would give
// 306 and is held at 255, 100 gives 255, and 10 gives 25.5, cut to 25.
TEST_F(CCBoneKitTest, KeyFrameColoursClampAndHalveTheOpacity)
{
    CCBoneKit* node = load(skeletonXml(0, 0, 2, 2, "0",
                                       "<colorTransform aO=\"0\" rO=\"0\" gO=\"0\" bO=\"0\" aM=\"50\" rM=\"120\" "
                                       "gM=\"100\" bM=\"10\"/>"));
    ASSERT_NE(nullptr, node);
    node->gotoAndPlay("m");
    // Advances 0.1 seconds into the 2-second clip, so the colours checked are those of its single
    // key frame.
    node->update(0.1f);
    lantern::CCDBAtlasNode* shown = image(node);
    ASSERT_NE(nullptr, shown);
    // A pivot of 2 on a sub-texture 4 wide is an anchor of 0.5.
    EXPECT_FLOAT_EQ(0.5f, shown->getAnchorPoint().x);
    EXPECT_EQ(127, shown->getOpacity());
    EXPECT_EQ(255, shown->getColor().r);
    EXPECT_EQ(255, shown->getColor().g);
    EXPECT_EQ(25, shown->getColor().b);
}

// The hardest case for event dispatch: the handler removes the node, restarts its clip and drops
// two handlers, all while the node is still sending the event. The node has to live until the
// dispatch ends and then go away completely.
TEST_F(CCBoneKitTest, AHandlerMayRemoveReplayAndUnregisterDuringComplete)
{
    // Only the parent and the scheduler hold the node, so removing it frees it.
    CCNode* parent = CCNode::create();
    // The inner pool takes the node's autorelease reference and drops it at pop(). The parent was
    // created before the push, so it belongs to the outer pool and outlives this one.
    lantern::CCPoolManager::sharedPoolManager()->push();
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0, "1"));
    ASSERT_NE(nullptr, node);
    parent->addChild(node);
    lantern::CCPoolManager::sharedPoolManager()->pop();
    ASSERT_EQ(2u, node->retainCount());
    // Three different ids let the release checks tell the handlers apart. 5 and 6 are unregistered
    // by the handler itself, while 7 is left for the node's destruction.
    node->registerScriptHandler(5, "complete");
    node->registerScriptHandler(6, "start");
    node->registerScriptHandler(7, "loopComplete");
    int completes = 0;
    // Runs inside the engine's executeEvent call, so everything it does to the node happens in the
    // middle of update().
    engine->onCall = [&](const RecordingScriptEngine::Call& call) {
        if (call.name != "executeEvent" || call.str != "complete")
        {
            return;
        }
        ++completes;
        EXPECT_EQ("complete", static_cast<Event*>(call.object)->getType());
        // Gives up the parent's reference first, so the calls after it run on a node that the
        // dispatch alone has to keep alive.
        node->removeFromParent();
        node->gotoAndPlay("m");
        node->unregisterScriptHandler("complete");
        node->unregisterScriptHandler("start");
    };
    node->gotoAndPlay("m");
    // Half a second is inside the 2-second clip: the start event is sent, the complete event is
    // not yet due.
    node->update(0.5f);
    EXPECT_EQ(1u, events("start").size());
    // Five seconds run past the end of the single loop and send "complete". The node is destroyed
    // by the time this returns, so nothing below may use the pointer.
    node->update(5);
    // The callback refers to the node and to a local counter, so it is taken out before either
    // could be used again.
    engine->onCall = nullptr;
    EXPECT_EQ(1, completes);
    // Still one: the replay inside the handler sends no second "start", because that handler was
    // unregistered.
    EXPECT_EQ(1u, events("start").size());
    EXPECT_EQ(1, releasedCount(5));
    EXPECT_EQ(1, releasedCount(6));
    EXPECT_EQ(1, releasedCount(7)) << "the node is gone and released the rest";
    EXPECT_EQ(0u, parent->getChildrenCount());
    // Further frames show that the scheduler no longer calls the removed node.
    runFrames(3);
    EXPECT_EQ(1u, events("complete").size());
}

// An event type holds one handler id at a time. Registering another id releases the old one, while
// registering the same id again must not release it, since it is still in use.
TEST_F(CCBoneKitTest, ReplacingAHandlerKeepsOneListenerAndReleasesTheOldId)
{
    lantern::CCPoolManager::sharedPoolManager()->push();
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, node);
    // Taken before the pool is popped, so the test holds its own reference and decides when the
    // node dies.
    node->retain();
    lantern::CCPoolManager::sharedPoolManager()->pop();
    node->registerScriptHandler(3, "start");
    node->registerScriptHandler(4, "start");
    node->registerScriptHandler(4, "start");
    EXPECT_EQ(1, releasedCount(3));
    EXPECT_EQ(0, releasedCount(4));
    EXPECT_EQ(4, node->getScriptHandler("start"));
    EXPECT_EQ("db_script_4", CCBoneKit::funToString(4));
    node->gotoAndPlay("m");
    node->update(0.1f);
    ASSERT_EQ(1u, events("start").size());
    // Id 3 was replaced, so the one start event goes to id 4.
    EXPECT_EQ(4, events("start")[0].handler);

    node->registerScriptHandler(7, "sound");
    node->registerScriptHandler(8, "fadeIn");
    EXPECT_TRUE(node->hasScriptHandler("fadeIn"));
    // Takes the listeners away but keeps the ids: hasScriptHandler() turns false while
    // getScriptHandler() still returns 8. The kept id is what lets the destructor release the
    // handler later.
    node->removeAllEventListener();
    EXPECT_FALSE(node->hasScriptHandler("fadeIn"));
    EXPECT_EQ(8, node->getScriptHandler("fadeIn"));
    // The scheduler holds the node while it advances.
    node->cleanup();
    // The last reference after cleanup() has ended the scheduler's hold, so the node is destroyed
    // here.
    node->release();
    // Destruction releases what the node still held.
    EXPECT_EQ(1, releasedCount(4));
    EXPECT_EQ(1, releasedCount(7));
    EXPECT_EQ(1, releasedCount(8));
}

// Leaving the tree must freeze the clip, and entering it again must continue from the same time
// instead of starting over or standing still.
TEST_F(CCBoneKitTest, ANodeRemovedAndAddedAgainResumesAnimating)
{
    CCNode* parent = CCNode::create();
    // The parent has to be running for a child added to it to be entered and animated.
    parent->onEnter();
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0, "0"));
    ASSERT_NE(nullptr, node);
    // Keeps the node, and with it the animation state read below, alive while it has no parent.
    node->retain();
    parent->addChild(node);
    node->gotoAndPlay("m");
    AnimationState* state = node->getAnimation()->getLastAnimationState();
    ASSERT_NE(nullptr, state);
    // Three frames of 0.1 seconds are about 0.3 seconds of clip time, and the checks ask for more
    // than half of that.
    runFrames(3, 0.1f);
    const float before = state->getCurrentTime();
    EXPECT_GT(before, 0.15f);
    node->removeFromParent();
    runFrames(3, 0.1f);
    // Equality, not a tolerance band: no frame may reach the node while it is out of the tree.
    EXPECT_FLOAT_EQ(before, state->getCurrentTime());
    parent->addChild(node);
    runFrames(3, 0.1f);
    EXPECT_GT(state->getCurrentTime(), before + 0.15f);
    node->release();
    // Balances the onEnter() above, since no scene does it for this parent.
    parent->onExit();
}

// Data loaded once under "s" serves later nodes by name, without files. Such a creation needs both
// a known armature and a known skeleton name, and gives null otherwise.
TEST_F(CCBoneKitTest, CreationAnimationListAndBoneTextures)
{
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(nullptr, CCBoneKit::createByName("a"));
    EXPECT_EQ(nullptr, CCBoneKit::createByName("nobody", "", "s"));
    CCBoneKit* second = CCBoneKit::createByName("a", "", "s");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(node->getDisplayNode(), node->getDBAtlasNode());
    EXPECT_EQ(node, node->getDisplayNode()->getParent());

    lantern::CCArray* names = node->getAnimationList();
    ASSERT_EQ(1u, names->count());
    EXPECT_STREQ("m", static_cast<lantern::CCString*>(names->objectAtIndex(0))->getCString());

    // The replaced display is freed (a leak would fail the run), the new one shown in its place.
    node->setBoneTexture("b", "sq", "s");
    // Looked up again because the slot now shows a new node, which must hang under the armature's
    // display node.
    lantern::CCDBAtlasNode* shown = image(node);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(node->getDisplayNode(), shown->getParent());
    // A bone or texture that does not exist is logged and changes nothing.
    lantern::test::StdoutCapture out;
    // One unknown bone, one unknown atlas and one unknown texture, in turn. The slot must go on
    // showing the same node after all three.
    node->setBoneTexture("nobody", "sq", "s");
    node->setBoneTexture("b", "sq", "");
    node->setBoneTexture("b", "none", "s");
    const std::string text = out.finish();
    EXPECT_NE(std::string::npos, text.find("has no bone \"nobody\""));
    EXPECT_NE(std::string::npos, text.find("no texture \"sq\" in atlas \"\""));
    EXPECT_EQ(shown, image(node));

    // Opacity and colour go to the second node, and its display node has to cascade colour for a
    // tint to reach the images below it.
    second->setOpacity(100);
    EXPECT_TRUE(second->isOpacityModifyRGB());
    second->setColor(lantern::ccc3(10, 20, 30));
    EXPECT_EQ(10, second->getColor().r);
    EXPECT_TRUE(second->getDisplayNode()->isCascadeColorEnabled());
}

// Building a second node from an armature in use gives null and a log line, and the first node
// stays the owner.
TEST_F(CCBoneKitTest, AnArmatureBelongsToOneNode)
{
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, node);
    lantern::test::StdoutCapture out;
    EXPECT_EQ(nullptr, CCBoneKit::create(node->getArmature()));  // both would delete it
    EXPECT_NE(std::string::npos, out.finish().find("the armature already has an owner"));
}

// A user object is retained by its holder. The node owns its armature, which owns these two nodes,
// so letting either retain the node would form a ring that no release could free.
TEST_F(CCBoneKitTest, NodesItsArmatureKeepsOutsideItsChildrenCannotKeepIt)
{
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, node);
    CCNode* display = node->getDisplayNode();
    lantern::CCDBAtlasNode* shown = image(node);
    ASSERT_NE(nullptr, shown);
    // Out of the trees the armature's display and a slot's image are still the armature's.
    display->removeFromParent();
    shown->removeFromParent();
    lantern::test::StdoutCapture out;
    display->setUserObject(node);
    shown->setUserObject(node);
    const std::vector<std::string> lines = out.lines();
    // One line for each refused call, and both nodes are left without a user object.
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[1].find("CCNode::setUserObject: refused, it would close a ring"));
    EXPECT_EQ(nullptr, display->getUserObject());
    EXPECT_EQ(nullptr, shown->getUserObject());
    // A node the armature does not keep may.
    CCNode* other = CCNode::create();
    other->setUserObject(node);
    EXPECT_EQ(node, other->getUserObject());
}

// A slot owns the display it shows, so a display that leads back to the slot's own armature is
// refused with an exception and a log line. The walk must find the way back directly, through a
// parent, and through another node's slot.
TEST_F(CCBoneKitTest, ASlotCannotShowANodeThatKeepsItsArmature)
{
    CCBoneKit* node = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, node);
    CCNode* parent = CCNode::create();
    parent->addChild(node);
    Slot* slot = node->getArmature()->getSlot("slot");
    ASSERT_NE(nullptr, slot);
    // Remembered so that each refusal can be checked to leave the old display in place.
    Object* shown = slot->getDisplay();
    // The wrapper keeps the parent, the parent the node, the node its armature and the slot.
    for (CCNode* kept : {parent, static_cast<CCNode*>(node)})
    {
        // A refused wrapper stays the caller's, so a unique_ptr frees it here. Wrappers that are
        // accepted are handed over with plain new.
        std::unique_ptr<CCDBNode> wrapper(new CCDBNode(kept));
        lantern::test::StdoutCapture out;
        EXPECT_THROW(slot->setDisplayValue(wrapper.get()), std::invalid_argument);
        EXPECT_NE(std::string::npos,
                  out.finish().find("Slot::setDisplayValue: refused, it would close a ring of owning references"));
        EXPECT_EQ(shown, slot->getDisplay());
        // A refusal must not leave the wrapper marked as belonging to the slot.
        EXPECT_EQ(nullptr, wrapper->owner);
    }
    // Through a second node's slot: this slot's wrapper keeps that node, whose slot shows the parent.
    CCBoneKit* second = load(skeletonXml(0, 0, 0, 0));
    ASSERT_NE(nullptr, second);
    Slot* secondSlot = second->getArmature()->getSlot("slot");
    ASSERT_NE(nullptr, secondSlot);
    // Allowed, as the parent does not lead back to the second armature. It does lay the path that
    // makes the next call a ring.
    secondSlot->setDisplayValue(new CCDBNode(parent));
    std::unique_ptr<CCDBNode> wrapper(new CCDBNode(second));
    EXPECT_THROW(slot->setDisplayValue(wrapper.get()), std::invalid_argument);
    EXPECT_EQ(shown, slot->getDisplay());
    // A node that does not keep the armature may be shown.
    CCDBNode* other = new CCDBNode(CCNode::create());
    slot->setDisplayValue(other);
    EXPECT_EQ(other, slot->getDisplay());
    // Ends the parent's hold on the node, which the second node's slot would otherwise prolong by
    // keeping the parent.
    parent->removeChild(node);
}

// Each failed creation returns null and logs which name was missing, the skeleton or the armature.
TEST_F(CCBoneKitTest, CreatorsThatFindNoDataNameIt)
{
    // Skeleton "s" must be present, so that the unknown armature case gets past the skeleton
    // lookup and fails on the armature.
    ASSERT_NE(nullptr, load(skeletonXml(0, 0, 0, 0)));
    const std::string unreadable = writeSkeletonDir("empty", "", "");
    // Each row pairs a creator with the exact last line it must log. The creators are stored as
    // functions so that they run inside the loop, under that row's capture.
    const struct
    {
        const char* what;
        std::function<CCBoneKit*()> create;
        const char* line;
    } cases[] = {
        {"no skeleton name", [] { return CCBoneKit::createByName("a"); },
         "Lantern: CCBoneKit: no skeleton data named \"\" is loaded"},
        {"an unknown skeleton", [] { return CCBoneKit::createByName("a", "", "t"); },
         "Lantern: CCBoneKit: no skeleton data named \"t\" is loaded"},
        {"an unknown armature", [] { return CCBoneKit::createByName("nobody", "", "s"); },
         "Lantern: CCBoneKit: skeleton \"s\" has no armature \"nobody\""},
        {"files that do not load",
         [&] { return CCBoneKit::createByFiles(unreadable + "/skeleton.xml", unreadable + "/texture.xml", "a", "", "u"); },
         "Lantern: CCBoneKit: no skeleton data named \"u\" is loaded"},
    };
    for (const auto& c : cases)
    {
        lantern::test::StdoutCapture out;
        EXPECT_EQ(nullptr, c.create()) << c.what;
        const std::vector<std::string> lines = out.lines();
        ASSERT_FALSE(lines.empty()) << c.what;
        // Compares the last line because loading unreadable files may log lines of its own before
        // it.
        EXPECT_EQ(c.line, lines.back()) << c.what;
    }
}

}  // namespace
