/*
 * Checks how an armature is built from registered records, updated, drawn, taken apart and freed.
 * A test registers records through the fixture or loads a generated file, creates the armature by
 * name, and then reads its bones, display managers, atlases or captured log lines. Registration
 * has to come before creation, since create looks the records up by name in the shared data
 * manager, which the fixture purges after each test. The lifetime tests retain what they go on
 * using and then empty the autorelease pool, so that the remaining references are known. The chain
 * and nesting tests write their input with the two file generators below.
 */
#include "extensions/Studio/Armature/CCArmature.h"

#include "ArmatureNodeFixture.h"
#include "support/TestHelpers.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"

#include <initializer_list>
#include <vector>
#include "extensions/Studio/Armature/animation/CCTween.h"
#include "extensions/Studio/Armature/display/CCBatchNode.h"
#include "extensions/Studio/Armature/display/CCDisplayManager.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureAtlas.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;
using lantern::test::BoneSpec;

namespace {

// Gives the tests two sprite frames, "a.png" and "b.png", cut from one texture. Sprites built from
// either name therefore ask for the same atlas, which the atlas tests rely on when they look it up
// by that texture.
class ArmatureTest : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        // The colour is opaque red, stored as the bytes FF 00 00 FF. The 4 x 4 size matters more:
        // the expected numbers of the bounding box and hit tests are worked out from it.
        red = solidTexture(4, 4, 0xFF0000FF);
        addFrame("a.png", red);
        addFrame("b.png", red);
    }
    // Not retained here: solidTexture autoreleases the texture, so once a test pops the pool the
    // pointer is good only because others, such as the cached frames, still hold the texture.
    CCTexture2D* red = nullptr;
};

TEST_F(ArmatureTest, BuildsTheBoneTreeParentsFirstInTheFirstFramePose)
{
    // The child is listed before its parent; "hidden" has no track in the first movement.
    registerArmature("hero", {{"arm", "body", 0, 0, {"a.png", "b.png"}, 1},
                              {"body", "", 0, 0, {"a.png"}, 0},
                              {"hidden", "body", 0, 0, {"a.png"}, 0, false}});
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getName(), "hero");
    CCBone* body = armature->getBone("body");
    CCBone* arm = armature->getBone("arm");
    CCBone* hidden = armature->getBone("hidden");
    ASSERT_TRUE(body && arm && hidden);
    EXPECT_EQ(arm->getParentBone(), body);
    EXPECT_EQ(body->getParentBone(), nullptr);
    // Index 0 shows that body was added before arm, although the records list arm first. The count
    // of 3 shows that the bones are all direct children of the armature node; which bone hangs
    // under which is kept apart from that, in the parent bone.
    EXPECT_EQ(armature->getChildren()->objectAtIndex(0), body);
    EXPECT_EQ(armature->getChildren()->count(), 3u);

    // The spec of arm asks for display 1 in the first frame, and entry 1 of its list {"a.png",
    // "b.png"} is "b.png", so create has already applied the first frame without any play or
    // update.
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(body->getDisplayRenderNodeType(), DISPLAY_TYPE_SPRITE);
    EXPECT_EQ(static_cast<CCSkin*>(arm->getDisplayRenderNode())->getDisplayName(), "b.png");
    // The record of hidden does list "a.png", but no frame selects it, so the bone exists with
    // nothing to show.
    EXPECT_EQ(hidden->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(hidden->getDisplayRenderNodeType(), DISPLAY_TYPE_NONE);
    EXPECT_EQ(armature->getArmatureData(), manager()->getArmatureData("hero"));
}

// Creation needs two records of the same name, an animation and an armature. The two halves of
// this test leave out both records first and then only the second.
TEST_F(ArmatureTest, MissingDataGivesNoArmature)
{
    EXPECT_EQ(CCArmature::create("nobody"), nullptr);
    EXPECT_TRUE(asserted("CCAnimationData not exist! "));

    // The animation record alone gets creation past the first lookup, so the null now comes from
    // the armature record that is still absent.
    CCAnimationData* animation = CCAnimationData::create();
    manager()->addAnimationData("half", animation);
    EXPECT_EQ(CCArmature::create("half"), nullptr);
}

TEST_F(ArmatureTest, MissingDataIsNamedInALineBeforeTheAssertion)
{
    manager()->addAnimationData("half", CCAnimationData::create());
    const struct
    {
        const char* name;
        const char* line;
    } cases[] = {
        {"heroo", "Lantern: CCArmature: no animation data named \"heroo\" is loaded"},
        {"half", "Lantern: CCArmature: no armature data named \"half\" is loaded"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case keeps the output of one creation apart from the next.
        // Comparing the whole list of lines, not searching in it, also proves that exactly one
        // line is printed.
        test::StdoutCapture capture;
        EXPECT_EQ(CCArmature::create(c.name), nullptr) << c.name;
        EXPECT_EQ(capture.lines(), std::vector<std::string>{c.line}) << c.name;
    }
    EXPECT_TRUE(asserted("CCAnimationData not exist! "));
}

TEST_F(ArmatureTest, UnnamedArmaturesKeepTheirDataWhenAnotherReplacesIt)
{
    CCArmature* first = CCArmature::create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "new_armature");
    // An armature created without a name puts a record of its own into the manager under
    // "new_armature", so a second one uses the same key and takes the place of the first.
    EXPECT_EQ(manager()->getArmatureData("new_armature"), first->getArmatureData());
    EXPECT_EQ(first->getBoneDic()->count(), 0u);

    CCArmature* second = CCArmature::create();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->getArmatureData(), second->getArmatureData());
    // The first armature's record outlives its replacement in the manager.
    EXPECT_EQ(first->getArmatureData()->name, "new_armature");
}

// Parent names come from data and may form a loop or point nowhere. Creation has to end in a
// proper tree anyway: no bone is dropped, and the bone whose parent can't be used becomes a top
// bone.
TEST_F(ArmatureTest, BrokenParentChainsMakeTopBones)
{
    struct Case
    {
        const char* label;
        std::vector<BoneSpec> bones;
        std::vector<std::string> topBones;
    };
    // In a loop, the top bone is the one whose request for a parent closes it. For the loop of
    // three, starting at a: a asks for c, c asks for b, and b asks for a, which is already being
    // built. So b gets no parent, c goes under b and a under c. In the loop of two, a asks for b
    // and b asks for a, so again b ends on top.
    const std::vector<Case> cases = {
        {"loop of two", {{"a", "b", 0, 0, {"a.png"}}, {"b", "a", 0, 0, {"a.png"}}}, {"b"}},
        {"own parent", {{"a", "a", 0, 0, {"a.png"}}}, {"a"}},
        {"unknown parent", {{"a", "ghost", 0, 0, {"a.png"}}}, {"a"}},
        {"loop of three", {{"a", "c"}, {"b", "a"}, {"c", "b"}}, {"b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        registerArmature("broken", c.bones);
        CCArmature* armature = CCArmature::create("broken");
        ASSERT_NE(armature, nullptr);
        // The cases reuse the name "broken", so this count also shows that the record of the case
        // before was replaced and not added to.
        EXPECT_EQ(armature->getBoneDic()->count(), c.bones.size());
        for (const std::string& top : c.topBones)
        {
            ASSERT_NE(armature->getBone(top.c_str()), nullptr);
            EXPECT_EQ(armature->getBone(top.c_str())->getParentBone(), nullptr);
        }
        // The update has to come to an end on the repaired tree, which it could not do if
        // following parents led round in a circle.
        armature->update(0.1f);
    }
}

// An armature that shows itself, directly or through another one, would nest without end. Creation
// cuts the circle at the first repeated name: the display entry stays in the list, but holds no
// node.
TEST_F(ArmatureTest, ArmatureDisplaysThatShowThemselvesGetNoNode)
{
    registerArmature("selfish", {{"root", "", 0, 0, {"@selfish"}}});
    registerArmature("ping", {{"root", "", 0, 0, {"@pong"}}});
    registerArmature("pong", {{"root", "", 0, 0, {"@ping"}}});
    // For selfish the empty entry is found on its own root bone. For ping it lies one level down,
    // since pong is built as usual and only the ping inside it is left out.
    for (const char* name : {"selfish", "ping"})
    {
        SCOPED_TRACE(name);
        CCArmature* armature = CCArmature::create(name);
        ASSERT_NE(armature, nullptr);
        CCBone* root = armature->getBone("root");
        CCDecorativeDisplay* display = root->getDisplayManager()->getDecorativeDisplayByIndex(0);
        ASSERT_NE(display, nullptr);
        if (std::string(name) == "ping")
        {
            // ping shows pong, whose display would show ping again.
            CCArmature* pong = dynamic_cast<CCArmature*>(display->getDisplay());
            ASSERT_NE(pong, nullptr);
            EXPECT_EQ(pong->getParentBone(), root);
            display = pong->getBone("root")->getDisplayManager()->getDecorativeDisplayByIndex(0);
        }
        EXPECT_EQ(display->getDisplay(), nullptr);
        armature->update(0.1f);
    }
}

// The first frame asks for display 9 of a list of two. The request is turned down as a whole, not
// clamped to the last entry, so the index stays at -1 and nothing is shown.
TEST_F(ArmatureTest, DisplayIndexPastTheListIsRefused)
{
    registerArmature("hero", {{"root", "", 0, 0, {"a.png", "b.png"}, 9}});
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_TRUE(asserted("the _index value is out of range"));
    CCDisplayManager* displays = armature->getBone("root")->getDisplayManager();
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays->getDisplayRenderNode(), nullptr);
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end. Lookups
    // outside the range give null, and removing at such an index leaves the list as it was.
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(2), nullptr);
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(-1), nullptr);
    displays->removeDisplay(5);
    EXPECT_EQ(displays->getDecorativeDisplayList()->count(), 2u);
}

TEST_F(ArmatureTest, BoundingBoxAndHitTestFollowTheShownSprites)
{
    // Version 1.0: the rest pose places the bones; 4 x 4 frames around their anchors.
    registerArmature("hero", {{"low", "", 10, 10, {"a.png"}, 0, true, 0},
                              {"high", "", 12, 11, {"a.png"}, 0, true, 1},
                              {"none", "", 50, 50, {"a.png"}, 0, false}},
                     1.0f);
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    // A node that is not a bone among the children is passed over.
    armature->addChild(CCNode::create(), 5);
    // Sorting puts the bones in z order, low (0) before high (1), with the plain node at 5 after
    // both. The hit test below depends on that order.
    armature->sortAllChildren();

    // The sprite of low covers 8 to 12 on both axes; that of high covers 10 to 14 across and 9 to
    // 13 up. Together they span 8 to 14 and 8 to 13, which gives the 6 x 5 box at (8, 8). The bone
    // at (50, 50) shows nothing and so doesn't stretch it.
    CCRect box = armature->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 8);
    EXPECT_FLOAT_EQ(box.origin.y, 8);
    EXPECT_FLOAT_EQ(box.size.width, 6);
    EXPECT_FLOAT_EQ(box.size.height, 5);

    // The point (11, 10) lies in both sprites: the one drawn last wins.
    EXPECT_EQ(armature->getBoneAtPoint(11, 10), armature->getBone("high"));
    EXPECT_EQ(armature->getBoneAtPoint(8.5f, 8.5f), armature->getBone("low"));
    EXPECT_EQ(armature->getBoneAtPoint(40, 40), nullptr);
    // The point (13, 12) lies inside high only, because low ends at x = 12. Getting null there
    // shows that a hidden display can't be hit.
    armature->getBone("high")->getDisplayManager()->setVisible(false);
    EXPECT_EQ(armature->getBoneAtPoint(13, 12), nullptr);
}

TEST_F(ArmatureTest, RemovingABoneAloneDetachesItsChildren)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}, {"arm", "body", 0, 0, {"a.png"}},
                              {"hand", "arm", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    // The armature from create is autoreleased, so without this retain the pop further down would
    // free it together with the removed bone.
    armature->retain();
    CCBone* arm = armature->getBone("arm");
    CCBone* hand = armature->getBone("hand");
    // With false only arm itself goes. Its child hand stays registered in the armature but loses
    // its parent, because the bone it pointed to is about to be freed.
    armature->removeBone(arm, false);
    EXPECT_EQ(armature->getBone("arm"), nullptr);
    EXPECT_EQ(armature->getBone("hand"), hand);
    EXPECT_EQ(hand->getParentBone(), nullptr);
    // The dropped bone is freed with the autorelease pool; the child must not reach it.
    CCPoolManager::sharedPoolManager()->pop();
    // The pop drops the pool's hold on arm; the push opens a fresh pool for what is autoreleased
    // from here on.
    CCPoolManager::sharedPoolManager()->push();
    armature->changeBoneParent(hand, "body");
    EXPECT_EQ(hand->getParentBone(), armature->getBone("body"));
    // Marking the bone dirty makes the next update work out its transform again, which reads the
    // parent. A pointer left over from arm would be followed here.
    hand->setTransformDirty(true);
    armature->update(0.1f);
    armature->release();
}

TEST_F(ArmatureTest, BonesOfAnotherArmatureAreNeitherRemovedNorMoved)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}, {"arm", "body", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    // Two armatures built from one record have bones of equal names but separate objects. A check
    // by name alone would accept the other armature's arm and damage one of the two trees.
    CCArmature* other = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    ASSERT_NE(other, nullptr);
    CCBone* arm = armature->getBone("arm");
    CCBone* otherArm = other->getBone("arm");
    // A bone of the same name in another armature, and one in none.
    armature->removeBone(otherArm, false);
    armature->removeBone(CCBone::create("arm"), true);
    armature->changeBoneParent(otherArm, "body");
    armature->changeBoneParent(CCBone::create("stray"), nullptr);
    EXPECT_EQ(armature->getBone("arm"), arm);
    EXPECT_EQ(arm->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(other->getBone("arm"), otherArm);
    EXPECT_EQ(otherArm->getArmature(), other);
    EXPECT_EQ(otherArm->getParentBone(), other->getBone("body"));
    // Exactly one child means that arm was not taken off body and that the other armature's arm
    // was not put under it as well.
    EXPECT_EQ(armature->getBone("body")->getChildren()->count(), 1u);
}

TEST_F(ArmatureTest, MovementSignalReachesScriptsAndIsReleasedWithTheArmature)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    // Made with new and init instead of create, so no pool holds it and the release near the end
    // destroys it at once. The second handler removal can then be seen without emptying a pool.
    CCArmature* armature = new CCArmature();
    ASSERT_TRUE(armature->init("hero"));
    armature->connectMovementEventSignal(7);
    armature->connectMovementEventSignal(8);
    // The armature holds one script handler at a time. Connecting 8 over 7 gives 7 back to the
    // engine, which is the single removal counted here; 8 is given back when the armature is
    // destroyed.
    EXPECT_EQ(engine->count("removeScriptHandler"), 1);

    armature->onMovementEvent(armature, COMPLETE, "walk");
    std::vector<test::RecordingScriptEngine::Call> calls = engine->callsNamed("executeEventWithArgs");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, 8);
    // The handler gets one array with two entries: the event type as a number, 1 for COMPLETE, and
    // then the name of the movement.
    CCArray* args = reinterpret_cast<CCArray*>(calls[0].argument);
    ASSERT_EQ(args->count(), 2u);
    EXPECT_EQ(static_cast<CCInteger*>(args->objectAtIndex(0))->getValue(), 1);
    EXPECT_STREQ(static_cast<CCString*>(args->objectAtIndex(1))->getCString(), "walk");

    armature->release();
    calls = engine->callsNamed("removeScriptHandler");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].handler, 8);
}

// A script may keep a display manager its bone has let go of: it no longer reaches the bone.
TEST_F(ArmatureTest, ADisplayManagerKeptPastItsBoneReachesNoBone)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    CCBone* body = armature->getBone("body");
    CCDisplayManager* kept = body->getDisplayManager();
    kept->retain();
    // Setting a new manager makes the bone let go of the old one, which lives on through the
    // retain above. It must also lose its way back to the bone, or a later call on it would change
    // what the bone shows behind the new manager's back.
    body->setDisplayManager(CCDisplayManager::create(body));
    lantern::test::StdoutCapture out;
    kept->changeDisplayWithIndex(0, true);
    kept->addDisplay(CCNode::create(), 0);
    EXPECT_NE(out.finish().find("the manager's bone is gone"), std::string::npos);
    kept->release();
}

// The armature keeps the animation it is given and lets the one it replaces go, and so does a
// bone with its display manager; nothing, or one made for another owner, is refused.
TEST_F(ArmatureTest, AnimationAndDisplayManagerAreKeptWhenGiven)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    CCArmature* other = CCArmature::create("hero");
    armature->retain();
    other->retain();
    CCBone* body = armature->getBone("body");
    CCArmatureAnimation* replaced = armature->getAnimation();
    // Held here so that its count can still be read after the armature drops it. A count of 1 then
    // means that this reference is the last one.
    replaced->retain();
    CCArmatureAnimation* animation = CCArmatureAnimation::create(armature);
    CCDisplayManager* displays = CCDisplayManager::create(body);
    armature->setAnimation(animation);
    body->setDisplayManager(displays);
    EXPECT_EQ(1u, replaced->retainCount());
    // The bone's tween has an animation pointer of its own, so setAnimation has to pass the new
    // one on to the bones; otherwise the tween would go on pointing at the replaced animation.
    EXPECT_EQ(body->getTween()->getAnimation(), animation);
    replaced->release();

    lantern::test::StdoutCapture out;
    armature->setAnimation(nullptr);
    // An animation is tied to the armature it was created with, and a display manager to its bone,
    // so a foreign one is refused just like null. The checks below confirm that the ones set
    // before are still in place.
    armature->setAnimation(CCArmatureAnimation::create(other));
    body->setDisplayManager(nullptr);
    body->setDisplayManager(CCDisplayManager::create(other->getBone("body")));
    const std::string log = out.finish();
    EXPECT_NE(log.find("the animation was made for another armature"), std::string::npos) << log;
    EXPECT_NE(log.find("the manager was made for another bone"), std::string::npos) << log;
    EXPECT_EQ(armature->getAnimation(), animation);
    EXPECT_EQ(body->getDisplayManager(), displays);

    // The frame's pool lets go of the new ones: the armature and the bone still hold them.
    CCPoolManager::sharedPoolManager()->pop();
    // Both were autoreleased by create, so with the pool emptied the single reference left is that
    // of the owner. Playing and updating afterwards shows that they still work.
    EXPECT_EQ(1u, animation->retainCount());
    EXPECT_EQ(1u, displays->retainCount());
    armature->getAnimation()->play("idle");
    armature->update(1 / 60.0f);
    body->changeDisplayWithIndex(0, true);
    armature->release();
    other->release();
}

// An animation or a display manager a script makes for an armature or bone reads null once that
// armature or bone is gone; the animation an armature plays, and the manager a bone shows its
// displays with, refuse another one. An atlas given to an armature is not held either.
TEST_F(ArmatureTest, BackPointersAScriptSetsReadNullOnceTheirObjectIsGone)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    CCArmature* hero = CCArmature::create("hero");
    hero->retain();
    CCArmature* other = CCArmature::create("hero");
    other->retain();
    // Both objects are made for the other armature but never installed in it. Nothing there knows
    // of them as its own, yet their pointers to it have to be cleared when it goes.
    CCArmatureAnimation* loose = CCArmatureAnimation::create(other);
    CCDisplayManager* displays = CCDisplayManager::create(other->getBone("body"));
    loose->retain();
    displays->retain();
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(red, 4);
    atlas->retain();
    hero->setTextureAtlas(atlas);

    lantern::test::StdoutCapture out;
    // Calling init again would tie a working animation or manager to a new owner while the old one
    // still uses it. The call returns false and the first owner stays.
    EXPECT_FALSE(hero->getAnimation()->init(other));
    EXPECT_EQ(hero->getAnimation()->getArmature(), hero);
    EXPECT_FALSE(hero->getBone("body")->getDisplayManager()->init(other->getBone("body")));
    const std::string refusals = out.finish();
    EXPECT_NE(refusals.find("CCArmatureAnimation::init: the animation plays armature \"hero\"; it is not made for "
                            "another"),
              std::string::npos)
        << refusals;
    EXPECT_NE(refusals.find("CCDisplayManager::init: the manager shows the displays of bone \"body\""),
              std::string::npos)
        << refusals;

    other->release();
    atlas->release();
    // The pool still holds the other armature and the atlas after the two releases, so both are
    // destroyed only when it is cleared. The loose animation and manager survive through their
    // retains.
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ(loose->getArmature(), nullptr);
    EXPECT_EQ(hero->getTextureAtlas(), nullptr);
    lantern::test::StdoutCapture gone;
    // Calls on an animation or manager without an owner must do no harm. The draw further down
    // does the same for hero, whose given atlas no longer exists.
    loose->setSpeedScale(2);
    loose->update(0.1f);
    displays->addDisplay(CCNode::create(), 0);
    displays->changeDisplayWithIndex(0, true);
    EXPECT_NE(gone.finish().find("the manager's bone is gone"), std::string::npos);
    hero->draw();
    loose->release();
    displays->release();
    hero->release();
}

// A bone's children are its child bones: addChild takes a bone as one and refuses any other node,
// which a bone shows with addDisplay.
TEST_F(ArmatureTest, ABoneTakesOnlyBonesAsChildren)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    CCArmature* hero = CCArmature::create("hero");
    CCBone* body = hero->getBone("body");
    CCSprite* sword = CCSprite::create();
    lantern::test::StdoutCapture out;
    body->addChild(sword);
    EXPECT_NE(out.finish().find("CCBone::addChild: bone \"body\" takes child bones only; addDisplay shows a node "
                                "on a bone"),
              std::string::npos);
    EXPECT_EQ(sword->getParent(), nullptr);
    EXPECT_EQ(body->getChildrenCount(), 0u);
    CCBone* hand = CCBone::create("hand");
    // The form with z order and tag has to follow the same rule as the plain one. The child is
    // linked through its parent bone only, so its parent as a node stays null.
    body->addChild(hand, 3, 7);
    EXPECT_EQ(hand->getParentBone(), body);
    EXPECT_EQ(hand->getParent(), nullptr);
    // The bone has one display from its record, at index 0, so index 1 appends the sprite. This is
    // the way to show a plain node, and it is still shown after the update.
    body->addDisplay(sword, 1);
    body->changeDisplayWithIndex(1, true);
    hero->update(0.1f);
    EXPECT_EQ(body->getDisplayRenderNode(), sword);
}

// Armatures a script nests as displays, each shown by a bone of the one before, are updated and
// drawn down to the nesting bound; the deeper ones are left out rather than taking the stack.
TEST_F(ArmatureTest, ArmaturesNestedByAScriptStopAtTheNestingBound)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    // Eight levels more than the bound, so that some armatures certainly lie beyond it.
    const int levels = CCArmature::kMaxNestingDepth + 8;
    std::vector<CCArmature*> nested;
    for (int i = 0; i < levels; i++)
    {
        nested.push_back(CCArmature::create("hero"));
        if (i > 0)
        {
            CCBone* body = nested[i - 1]->getBone("body");
            body->addDisplay(nested[i], 1);
            body->changeDisplayWithIndex(1, true);
        }
    }
    lantern::test::StdoutCapture out;
    nested[0]->update(0.1f);
    nested[0]->draw();
    out.finish();
    // The dirty flag shows how far the update came, because an armature clears it when it is
    // reached. Counting from 0, the last one within the bound is at kMaxNestingDepth - 1, and the
    // next one keeps its flag.
    EXPECT_FALSE(nested[CCArmature::kMaxNestingDepth - 1]->getArmatureTransformDirty());
    EXPECT_TRUE(nested[CCArmature::kMaxNestingDepth]->getArmatureTransformDirty());
}

TEST_F(ArmatureTest, ChildArmaturesShareTheOutermostAtlas)
{
    registerArmature("sword", {{"blade", "", 0, 0, {"a.png"}}});
    registerArmature("hero", {{"hand", "", 0, 0, {"@sword"}}});
    CCArmature* hero = CCArmature::create("hero");
    ASSERT_NE(hero, nullptr);
    CCArmature* sword = hero->getBone("hand")->getChildArmature();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getParentBone(), hero->getBone("hand"));
    // The nested armature is asked first, and its answer has to be the atlas of the outermost one.
    // Asking hero twice shows that the atlas for a texture is made once and then found again.
    CCTextureAtlas* atlas = sword->getTexureAtlasWithTexture(red);
    EXPECT_EQ(atlas, hero->getTexureAtlasWithTexture(red));
    EXPECT_EQ(atlas, hero->getTexureAtlasWithTexture(red));
    CCSkin* blade = static_cast<CCSkin*>(sword->getBone("blade")->getDisplayRenderNode());
    EXPECT_EQ(blade->getTextureAtlas(), atlas);
}

/** An armature file whose bones b0, b1, ... form one parent chain, b0 at the top, with an
 *  animation of no movements; the ".ExportJson" form or the XML one. */
std::string chainFile(bool json, const std::string& name, int bones)
{
    std::string text = json ? "{\"armature_data\":[{\"name\":\"" + name + "\",\"bone_data\":["
                            : "<skeleton version=\"2.0\"><armatures><armature name=\"" + name + "\">";
    for (int i = 0; i < bones; i++)
    {
        const std::string bone = "b" + std::to_string(i);
        // The top bone b0 has no parent, which the JSON form writes as an empty string and the XML
        // form by leaving the attribute out. For three bones the chain is b0, b1 under b0, and b2
        // under b1.
        const std::string parent = i ? "b" + std::to_string(i - 1) : "";
        if (json)
            text += std::string(i ? "," : "") + "{\"name\":\"" + bone + "\",\"parent\":\"" + parent + "\"}";
        else
            text += "<b name=\"" + bone + "\"" + (i ? " parent=\"" + parent + "\"" : "") + "/>";
    }
    // The animation has no movements but must be there under the armature's name, because creation
    // fails without an animation record.
    return text + (json ? "]}],\"animation_data\":[{\"name\":\"" + name + "\",\"mov_data\":[]}]}"
                        : "</armature></armatures><animations><animation name=\"" + name +
                              "\"/></animations></skeleton>");
}

TEST_F(ArmatureTest, BoneChainsFromFilesBuildUpToTheLimit)
{
    const int limit = CCBone::kMaxChainDepth;
    test::TempDir dir;
    for (bool json : {true, false})
    {
        // One chain exactly at the limit and one a single bone longer, in both formats, so four
        // files in total, each under its own name.
        for (int bones : {limit, limit + 1})
        {
            const std::string name = std::string(json ? "json" : "xml") + std::to_string(bones);
            SCOPED_TRACE(name);
            const std::string path = dir.write(name + (json ? ".ExportJson" : ".xml"), chainFile(json, name, bones));
            manager()->addArmatureFileInfo(path.c_str());
            // Loading accepts a chain that is too long; it is creation that refuses it, so the
            // record exists in both cases.
            ASSERT_NE(manager()->getArmatureData(name.c_str()), nullptr);
            test::StdoutCapture out;
            CCArmature* armature = CCArmature::create(name.c_str());
            if (bones > limit)
            {
                EXPECT_EQ(armature, nullptr);
                EXPECT_NE(out.finish().find("form a chain longer than 1000 bones; the armature is not built"),
                          std::string::npos);
                continue;
            }
            ASSERT_NE(armature, nullptr);
            int chain = 0;
            // Counts from the deepest bone up to the top. For 1000 bones it starts at b999 and
            // must pass 1000 bones before the parent is null, which shows that the chain was
            // neither cut nor shortened.
            for (CCBone* bone = armature->getBone(("b" + std::to_string(bones - 1)).c_str()); bone;
                 bone = bone->getParentBone())
                chain++;
            EXPECT_EQ(chain, bones);
            armature->update(0.1f);
        }
    }
}

TEST_F(ArmatureTest, BonesAddedPastTheChainLimitAreRefused)
{
    const int limit = CCBone::kMaxChainDepth;
    test::TempDir dir;
    manager()->addArmatureFileInfo(dir.write("chain.ExportJson", chainFile(true, "chain", limit)).c_str());
    CCArmature* armature = CCArmature::create("chain");
    ASSERT_NE(armature, nullptr);
    const std::string leaf = "b" + std::to_string(limit - 1);

    test::StdoutCapture out;
    CCBone* extra = CCBone::create("extra");
    // The leaf already ends a chain of full length, so one more bone under it would be too many.
    // The refused bone is neither registered nor given a parent.
    armature->addBone(extra, leaf.c_str());
    EXPECT_EQ(armature->getBone("extra"), nullptr);
    EXPECT_EQ(extra->getParentBone(), nullptr);

    // A top bone moved under the leaf stays a top bone; a subtree is counted whole.
    armature->addBone(extra, "");
    CCBone* below = CCBone::create("below");
    armature->addBone(below, "extra");
    // Moving extra takes below along, a subtree two bones deep. The chain down to b998 has 999
    // bones, and 999 + 2 = 1001 is over the limit of 1000. Under b997 it is 998 + 2 = 1000, which
    // just fits.
    armature->changeBoneParent(extra, "b998");
    EXPECT_EQ(extra->getParentBone(), nullptr);
    armature->changeBoneParent(extra, "b997");
    EXPECT_EQ(extra->getParentBone(), armature->getBone("b997"));
    EXPECT_EQ(below->getParentBone(), extra);
    extra->setTransformDirty(true);
    armature->update(0.1f);
    EXPECT_NE(out.finish().find("CCBone: bone extra under b999 would make a bone chain longer than 1000; it is not added"),
              std::string::npos);
}


/** An ".ExportJson" file of armatures p0, p1, ..., each with `fanOut` bones showing the next
 *  one; the last shows nothing. */
std::string nestingFile(const std::string& prefix, int levels, int fanOut)
{
    std::string armatures;
    std::string animations;
    for (int i = 0; i < levels; i++)
    {
        const std::string name = prefix + std::to_string(i);
        std::string bones;
        // The bones of an armature are siblings without a parent, so only the nesting grows and
        // not the bone chain. With 20 levels and a fan-out of 2, the armatures 0 to 18 have two
        // bones showing the next one, and number 19 has a single empty bone.
        for (int b = 0; b < (i + 1 < levels ? fanOut : 1); b++)
        {
            const std::string display =
                i + 1 < levels ? "{\"name\":\"" + prefix + std::to_string(i + 1) + "\",\"displayType\":1}" : "";
            bones += std::string(b ? "," : "") + "{\"name\":\"b" + std::to_string(b) +
                     "\",\"parent\":\"\",\"display_data\":[" + display + "]}";
        }
        armatures += std::string(i ? "," : "") + "{\"name\":\"" + name + "\",\"bone_data\":[" + bones + "]}";
        animations += std::string(i ? "," : "") + "{\"name\":\"" + name + "\",\"mov_data\":[]}";
    }
    return "{\"armature_data\":[" + armatures + "],\"animation_data\":[" + animations + "]}";
}

/** The armature that the first display of bone b0 shows, or null. */
CCArmature* shownArmature(CCArmature* armature)
{
    // The last armature in a file has a bone without displays, so the entry is null there and a
    // walk from one armature to the next ends.
    CCDecorativeDisplay* display = armature->getBone("b0")->getDisplayManager()->getDecorativeDisplayByIndex(0);
    return display ? dynamic_cast<CCArmature*>(display->getDisplay()) : nullptr;
}

TEST_F(ArmatureTest, NestedArmaturesPastTheLimitsFailTheWholeBuild)
{
    const int depth = CCArmature::kMaxNestingDepth;
    struct Case
    {
        const char* label;
        int levels;
        int fanOut;
        const char* refusal;  // the log line's text when the outermost armature is refused
        const char* inner;    // an armature of the file within the limits, built after the refusal
    };
    // The second case has the 33 levels c0 to c32; starting at c1 leaves 32, which is allowed. In
    // the third, the ten levels from f10 to f19 hold 2 + 4 + ... + 512 = 1022 nested armatures,
    // below the 4096 that f0 exceeds.
    const Case cases[] = {
        {"a chain at the depth limit", depth, 1, nullptr, nullptr},
        {"a chain one level deeper", depth + 1, 1, "c0 nests armatures deeper than 32 levels (at c32)", "c1"},
        // 2^19 armatures at the last level: the count stops the build long before.
        {"two bones showing the next armature on 20 levels", 20, 2, "f0 shows more than 4096 nested armatures",
         "f10"},
    };
    test::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case needs a prefix of its own, because the manager keeps the records of the
        // earlier files and equal names would mix the cases.
        const std::string prefix = c.fanOut > 1 ? "f" : c.levels > depth ? "c" : "ok";
        manager()->addArmatureFileInfo(
            dir.write(prefix + ".ExportJson", nestingFile(prefix, c.levels, c.fanOut)).c_str());
        test::StdoutCapture out;
        CCArmature* armature = CCArmature::create((prefix + "0").c_str());
        const std::string log = out.finish();
        if (c.refusal)
        {
            EXPECT_EQ(armature, nullptr);
            EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
            // The first and the last match are the same place, so the text occurs once: the inner
            // armatures that fail along the way must not add lines of their own.
            EXPECT_EQ(log.find("not built"), log.rfind("not built")) << "one line per refused build\n" << log;
            // The next build starts from nothing.
            EXPECT_NE(CCArmature::create(c.inner), nullptr);
        }
        else
        {
            ASSERT_NE(armature, nullptr);
            int levels = 1;
            // Each step replaces inner with the armature it shows until there is none; the count
            // starts at 1 for the outermost.
            for (CCArmature* inner = armature; (inner = shownArmature(inner));)
                levels++;
            EXPECT_EQ(levels, c.levels);
            armature->update(0.1f);
        }
    }
}

}  // namespace

// Pointers to what a script can free while the holder lives on read null: a child armature's
// parent bone, an armature's batch node, a bone's armature and parent bone, a skin's bone. The
// armature then draws into its own atlases.
TEST_F(ArmatureTest, WhatTheArmatureDoesNotHoldReadsNullOnceItIsGone)
{
    registerArmature("sword", {{"blade", "", 0, 0, {"a.png"}}});
    registerArmature("hero",
                     {{"hand", "", 0, 0, {"@sword"}}, {"arm", "hand", 0, 0, {"b.png"}}, {"leg", "", 0, 0, {"b.png"}}});
    CCArmature* hero = CCArmature::create("hero");
    ASSERT_NE(hero, nullptr);
    hero->retain();
    CCArmature* sword = hero->getBone("hand")->getChildArmature();
    CCBone* arm = hero->getBone("arm");
    CCSkin* legSkin = static_cast<CCSkin*>(hero->getBone("leg")->getDisplayRenderNode());
    CCTween* legTween = CCTween::create(hero->getBone("leg"));
    // The tween has to be playing when its bone is destroyed, so that the update after that really
    // gets to the point where it would use the bone.
    legTween->play(hero->getAnimation()->getAnimationData()->getMovement("idle")->getMovementBoneData("leg"), 0, 10,
                   1, 0);
    EXPECT_TRUE(legTween->getIsPlaying());
    CCBatchNode* batch = CCBatchNode::create();
    batch->retain();
    CCArmature* batched = CCArmature::create("sword");
    batched->retain();
    batched->setBatchNode(batch);
    CCBone* loose = CCBone::create("loose");
    CCBone* looseParent = CCBone::create("parent");
    loose->retain();
    looseParent->retain();
    loose->setParentBone(looseParent);
    for (CCObject* kept : std::initializer_list<CCObject*>{sword, arm, legSkin, legTween})
        kept->retain();
    // Drawing once while hero is alive lets the nested sword use hero's atlas. Only then does the
    // later check prove that it goes back to one of its own.
    hero->visit();
    // Emptying the pool leaves the retains made above as the test's hold on these objects, so the
    // three releases that follow really destroy hero, the batch node and the parent bone.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();

    hero->release();
    batch->release();
    looseParent->release();
    EXPECT_EQ(nullptr, sword->getParentBone());
    EXPECT_EQ(nullptr, arm->getArmature());
    EXPECT_EQ(nullptr, arm->getParentBone());
    EXPECT_EQ(nullptr, legSkin->getBone());
    EXPECT_EQ(nullptr, batched->getBatchNode());
    EXPECT_EQ(nullptr, loose->getParentBone());
    EXPECT_EQ(nullptr, legTween->getAnimation());
    legTween->update(0.1f);

    CCSkin* blade = static_cast<CCSkin*>(sword->getBone("blade")->getDisplayRenderNode());
    // Drawing and updating the survivors goes through the pointers just checked: the parent bone
    // of sword, the batch node of batched, and the parents of the two bones.
    sword->visit();
    batched->visit();
    loose->update(0);
    arm->update(0);
    EXPECT_EQ(blade->getTextureAtlas(), sword->getTexureAtlasWithTexture(red)) << "its own atlas again";
    CCSkin* batchedBlade = static_cast<CCSkin*>(batched->getBone("blade")->getDisplayRenderNode());
    EXPECT_EQ(batchedBlade->getTextureAtlas(), batched->getTexureAtlasWithTexture(red));
    for (CCObject* kept : std::initializer_list<CCObject*>{sword, arm, legSkin, legTween, batched, loose})
        kept->release();
}

TEST_F(ArmatureTest, AnArmatureInUseIsNotBuiltAgain)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}});
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // node is a parent that a case may or may not use.
        void (*use)(CCArmature*, CCNode*);
        bool built;
    };
    const Case cases[] = {
        {"unused", [](CCArmature*, CCNode*) {}, true},
        {"drawn", [](CCArmature* a, CCNode*) { a->visit(); }, false},
        {"in a tree", [](CCArmature* a, CCNode* parent) { parent->addChild(a); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCNode* parent = CCNode::create();
        CCArmature* armature = CCArmature::create("hero");
        c.use(armature, parent);
        lantern::test::StdoutCapture out;
        // Building a second time is allowed only while the armature has been neither drawn nor put
        // under a parent. The next check ties the log line to the refusal in both directions, and
        // the visit shows that the armature still draws either way.
        EXPECT_EQ(c.built, armature->init("hero"));
        EXPECT_EQ(!c.built, out.finish().find("is in use; it is not built again") != std::string::npos);
        armature->visit();
    }
}
