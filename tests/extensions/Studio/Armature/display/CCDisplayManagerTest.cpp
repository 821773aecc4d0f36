/*
 * Drives CCDisplayManager through its bone: which display is shown for an index, how display data
 * turns into nodes, and what happens when the list changes under the shown display. The bone's
 * render node, its type and its child armature have to agree after each switch. The last test
 * covers ownership: bones, displays and armatures retain one another, so links that would lead
 * back to their own holder are refused. Index -1 means that nothing is shown.
 */
#include "extensions/Studio/Armature/display/CCDisplayManager.h"

#include "../ArmatureNodeFixture.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;

namespace {

// Each test gets a "hero" with one bone, "hand", whose list is a.png, b.png and the armature
// "sword" at indices 0, 1 and 2.
class DisplayManagerTest : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        CCTexture2D* white = solidTexture(4, 4, 0xFFFFFFFF);
        addFrame("a.png", white);
        addFrame("b.png", white);
        addFrame("sword.png", white);
        registerArmature("sword", {{"blade", "", 0, 0, {"a.png"}}});
        // The "@" marks a child armature, so this "sword" is the armature registered above and not
        // the sprite frame "sword.png".
        registerArmature("hero", {{"hand", "", 0, 0, {"a.png", "b.png", "@sword"}, -1}});
        armature = CCArmature::create("hero");
        ASSERT_NE(armature, nullptr);
        hand = armature->getBone("hand");
        displays = hand->getDisplayManager();
    }
    // Name of the skin shown, or "" when nothing or something other than a skin is shown.
    static std::string shownName(CCBone* bone)
    {
        CCSkin* skin = dynamic_cast<CCSkin*>(bone->getDisplayRenderNode());
        return skin ? skin->getDisplayName() : "";
    }
    CCArmature* armature = nullptr;
    CCBone* hand = nullptr;
    CCDisplayManager* displays = nullptr;
};

TEST_F(DisplayManagerTest, SwitchesDisplaysByIndexAndKind)
{
    struct Step
    {
        int index;
        int type;
        std::string skin;
        bool childArmature;
    };
    // Goes from sprite to armature and back, then to nothing and to the armature again, so the
    // child armature is both dropped and set a second time.
    const Step steps[] = {
        {0, DISPLAY_TYPE_SPRITE, "a.png", false},
        {2, DISPLAY_TYPE_ARMATURE, "", true},
        {1, DISPLAY_TYPE_SPRITE, "b.png", false},
        {-1, DISPLAY_TYPE_NONE, "", false},
        {2, DISPLAY_TYPE_ARMATURE, "", true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.index);
        hand->changeDisplayWithIndex(s.index, false);
        EXPECT_EQ(displays->getCurrentDisplayIndex(), s.index);
        EXPECT_EQ(hand->getDisplayRenderNodeType(), s.type);
        EXPECT_EQ(shownName(hand), s.skin);
        EXPECT_EQ(hand->getChildArmature() != nullptr, s.childArmature);
        // An update between switches runs the bone with each kind of display, and with none.
        armature->update(0.1f);
    }
    CCArmature* sword = hand->getChildArmature();
    // The link goes both ways: the bone knows its child armature, and the child knows the bone
    // that shows it.
    EXPECT_EQ(sword->getParentBone(), hand);
    hand->changeDisplayWithIndex(0, false);
    // Showing a sprite must also clear the child armature, or the bone would go on treating the
    // sword as shown.
    EXPECT_EQ(hand->getChildArmature(), nullptr);

    // The same index again only sets the force flag.
    hand->changeDisplayWithIndex(0, true);
    EXPECT_TRUE(displays->getForceChangeDisplay());
    EXPECT_EQ(shownName(hand), "a.png");
}

TEST_F(DisplayManagerTest, AnInitAgainShowsNoDisplayOfTheListItDropped)
{
    hand->changeDisplayWithIndex(0, false);
    ASSERT_NE(nullptr, displays->getCurrentDecorativeDisplay());
    // A second init() drops the list while one of its displays is shown, so the current display
    // and index must be reset with it, or they would refer to what was dropped.
    ASSERT_TRUE(displays->init(hand));
    EXPECT_EQ(nullptr, displays->getCurrentDecorativeDisplay());
    EXPECT_EQ(-1, displays->getCurrentDisplayIndex());
    // With no display there is nothing to hit, so the query has to answer false and not reach for
    // a display.
    EXPECT_FALSE(displays->containPoint(0, 0));
    armature->update(0.1f);
    // No display was added since, so showing b.png proves that init() filled the list again from
    // the bone's data.
    hand->changeDisplayWithIndex(1, false);
    EXPECT_EQ(shownName(hand), "b.png");
}

TEST_F(DisplayManagerTest, SpriteNamesAreLookedUpByStemAsPng)
{
    struct Case
    {
        const char* displayName;
        bool hasSkin;
        const char* skinName;
    };
    // The name is cut at its last dot and ".png" is put on: "sword.jpg" gives "sword.png", which
    // exists. "a.b.webp" gives "a.b.png", which does not, while a cut at the first dot would have
    // found "a.png". An empty stem still yields a skin, but one without a name.
    const Case cases[] = {
        {"sword.jpg", true, "sword.png"},
        {"sword", true, "sword.png"},
        {"a.b.webp", false, ""},
        {".png", true, ""},
        {"missing.png", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.displayName);
        CCSpriteDisplayData* data = CCSpriteDisplayData::create();
        data->displayName = c.displayName;
        // Index 0 exists, so the data replaces that display instead of growing the list.
        hand->addDisplay(data, 0);
        CCDecorativeDisplay* display = displays->getDecorativeDisplayByIndex(0);
        CCSkin* skin = dynamic_cast<CCSkin*>(display->getDisplay());
        EXPECT_EQ(skin != nullptr, c.hasSkin);
        if (skin)
        {
            EXPECT_EQ(skin->getDisplayName(), c.skinName);
        }
        // Shows each result once, the empty ones too, then hides it so that the next round does
        // not replace a display on show.
        hand->changeDisplayWithIndex(0, false);
        hand->changeDisplayWithIndex(-1, false);
    }
}

TEST_F(DisplayManagerTest, AddingAtTheCurrentIndexShowsTheNewDisplayAtOnce)
{
    hand->changeDisplayWithIndex(0, false);
    CCSkin* skin = CCSkin::createWithSpriteFrameName("sword.png");
    ASSERT_NE(skin, nullptr);
    // Index 1 is not the one shown, so replacing it must leave a.png on screen.
    hand->addDisplay(skin, 1);
    EXPECT_EQ(shownName(hand), "a.png");
    hand->addDisplay(skin, 0);
    EXPECT_EQ(hand->getDisplayRenderNode(), skin);

    // Removing an earlier display keeps the current one shown under its old number.
    CCSpriteDisplayData* data = CCSpriteDisplayData::create();
    data->displayName = "b.png";
    // Three displays exist, so index 3 is one past the end and appends.
    hand->addDisplay(data, 3);
    hand->changeDisplayWithIndex(3, false);
    // The list shrinks from four to three and b.png moves to position 2, yet the current index
    // stays 3. The index is therefore not a sure way to find the shown display after a removal.
    displays->removeDisplay(0);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 3);
    EXPECT_EQ(shownName(hand), "b.png");
    // The current number now lies past the list: removing it hides the display, nothing more.
    displays->removeDisplay(3);
    EXPECT_TRUE(asserted("the _index value is out of range"));
    EXPECT_EQ(hand->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    // Only the first removal took something out: 4 - 1 = 3.
    EXPECT_EQ(displays->getDecorativeDisplayList()->count(), 3u);
    // An index past the end is not accepted, so the display stays hidden.
    hand->changeDisplayWithIndex(3, false);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
}

TEST_F(DisplayManagerTest, AParticleFileThatFailsLeavesTheDisplayEmpty)
{
    CCParticleDisplayData* data = CCParticleDisplayData::create();
    data->displayName = "no-such-system.plist";
    hand->addDisplay(data, 0);
    // The slot is still made, with no node in it, so the indices of the other displays do not
    // shift.
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(0)->getDisplay(), nullptr);
    hand->changeDisplayWithIndex(0, false);
    // Type NONE goes with an empty slot as well as with index -1, so the type must be checked
    // before the node is used.
    EXPECT_EQ(hand->getDisplayRenderNodeType(), DISPLAY_TYPE_NONE);
    // Updating and drawing have to cope with the missing node.
    armature->update(0.1f);
    armature->visit();
}

TEST_F(DisplayManagerTest, AParticleSystemRestartsWheneverItIsShown)
{
    CCParticleSystemQuad* system = CCParticleSystemQuad::createWithTotalParticles(10);
    ASSERT_NE(system, nullptr);
    hand->addDisplay(system, 0);
    // A particle system becomes a child of the armature as soon as it is added, before it is
    // shown.
    EXPECT_EQ(system->getParent(), armature);
    hand->changeDisplayWithIndex(0, false);
    EXPECT_TRUE(system->isActive());
    // Stops the system first, so that being active below can only come from showing it again.
    system->stopSystem();
    hand->changeDisplayWithIndex(1, false);
    hand->changeDisplayWithIndex(0, false);
    EXPECT_TRUE(system->isActive());
    armature->update(0.1f);
    armature->visit();
}

// A display or child armature that holds its bone (the bone, a bone or armature above it, a node
// above those), and a bone added to what it holds, would close a ring of retains; an armature
// shown by a bone it holds, a ring of parent bones. Each is refused with a log line.
TEST_F(DisplayManagerTest, WhatWouldCloseARingIsRefused)
{
    CCBone* finger = CCBone::create("finger");
    // From here the holder owns the hero, the hero owns the hand, and the hand owns the finger.
    // The sword added below hangs under the hand in the same way, with its blade one step deeper.
    armature->addBone(finger, "hand");
    CCNode* holder = CCNode::create();
    holder->addChild(armature);
    CCArmature* sword = CCArmature::create("sword");
    sword->getBone("blade")->addDisplay(CCSkin::createWithSpriteFrameName("a.png"), 1);
    hand->addDisplay(sword, 3);  // a nested armature: the sword's blade is held by the hero
    struct Case
    {
        const char* what;
        CCBone* bone;
        CCNode* display;
    };
    // Each display already holds its bone, directly or through others. In the last row the chain
    // is hero, hand, sword, blade, so handing the hero to the blade would lead back to the hero
    // after four steps.
    const Case cases[] = {
        {"the bone itself", hand, hand},
        {"its armature", hand, armature},
        {"a node above its armature", hand, holder},
        {"its parent bone", finger, hand},
        {"an armature above its armature", sword->getBone("blade"), armature},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A refusal must leave no trace: an extra reference would keep the display alive for good,
        // and an extra list entry would shift what later indices mean.
        const unsigned held = c.display->retainCount();
        const unsigned count = c.bone->getDisplayManager()->getDecorativeDisplayList()->count();
        lantern::test::StdoutCapture out;
        c.bone->addDisplay(c.display, 0);
        EXPECT_NE(out.finish().find("CCDisplayManager::addDisplay: refused, it would close a ring of owning references"), std::string::npos);
        EXPECT_EQ(c.display->retainCount(), held);
        EXPECT_EQ(c.bone->getDisplayManager()->getDecorativeDisplayList()->count(), count);
    }
    const unsigned held = armature->retainCount();
    lantern::test::StdoutCapture out;
    // Setting the child armature directly avoids addDisplay(), so it needs a check of its own.
    hand->setChildArmature(armature);
    EXPECT_NE(out.finish().find("CCBone::setChildArmature: refused, it would close a ring of owning references"), std::string::npos);
    EXPECT_EQ(armature->retainCount(), held);
    EXPECT_EQ(hand->getChildArmature(), nullptr);
    // Nor may an armature be shown by a bone it holds: the parent bones would come back to it.
    for (CCBone* bone : {hand, sword->getBone("blade")})
    {
        lantern::test::StdoutCapture refused;
        // Tried with a bone the hero owns itself and with one it owns through the sword. Walking
        // up the parent bones from either would return to the hero.
        armature->setParentBone(bone);
        EXPECT_NE(refused.finish().find("owns bone"), std::string::npos) << bone->getName();
        EXPECT_EQ(armature->getParentBone(), nullptr) << bone->getName();
    }

    // Nor is a bone added to an armature, or under a bone, that it holds; and a bone with no name
    // is refused before anything changes.
    CCArmature* shield = CCArmature::create("sword");
    CCBone* strap = CCBone::create("strap");
    // The strap now holds the shield, and with the next two lines also the buckle, a bone used as
    // a display. Adding the strap to either of them would close a ring.
    strap->setChildArmature(shield);
    CCBone* buckle = CCBone::create("buckle");
    strap->addDisplay(buckle, 0);
    {
        lantern::test::StdoutCapture refused;
        shield->addBone(strap, "");
        EXPECT_NE(refused.finish().find("CCArmature::addBone: refused, it would close a ring of owning references"), std::string::npos);
        // Neither side may be half changed: the shield does not list the strap, and the strap has
        // no armature.
        EXPECT_EQ(shield->getBone("strap"), nullptr);
        EXPECT_EQ(strap->getArmature(), nullptr);
    }
    {
        lantern::test::StdoutCapture refused;
        // Unlike addBone(), addChildBone() reports the refusal in its return value.
        EXPECT_FALSE(buckle->addChildBone(strap));
        EXPECT_NE(refused.finish().find("CCBone::addChildBone: refused, it would close a ring of owning references"), std::string::npos);
        EXPECT_EQ(strap->getParentBone(), nullptr);
    }
    CCBone* unnamed = CCBone::create();
    // Counted before the call, because the nameless bone must be turned away before it becomes a
    // child.
    const unsigned shieldChildren = shield->getChildrenCount();
    shield->addBone(unnamed, "");
    EXPECT_TRUE(asserted("Invalid Argument!"));
    EXPECT_EQ(shield->getChildrenCount(), shieldChildren);
    EXPECT_EQ(unnamed->getArmature(), nullptr);

    // What does not hold the bone is still taken: a node beside it, the nested armature shown.
    CCNode* beside = CCNode::create();
    // The hand has four displays by now, the sword at 3, so this one is appended at 4.
    hand->addDisplay(beside, 4);
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(4)->getDisplay(), beside);
    hand->changeDisplayWithIndex(3, false);
    // Index 3 still leads to the sword, so none of the refused calls moved or replaced an entry.
    EXPECT_EQ(hand->getChildArmature(), sword);
    holder->removeChild(armature, true);
}

}  // namespace
