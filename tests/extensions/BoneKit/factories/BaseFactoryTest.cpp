/*
 * Builds armatures from small XML skeletons through a factory that makes test displays, then reads
 * back the bones, slots, displays and clips. The fixture registers one skeleton, "s", and two
 * atlases, "s" and "atlas2", and the tests ask for armatures by name. An image display carries its
 * atlas, texture and pivot in its name, so one string comparison shows which of them the factory
 * chose. The last two tests use their own factories and a shared instance count to show who keeps
 * registered data alive.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../BoneKitArmature.h"
#include "../BoneKitXml.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ITextureAtlas.h"
#include "extensions/BoneKit/factories/BaseFactory.h"
#include "extensions/BoneKit/utils/DBNaN.h"

using namespace boneKit;
using boneKit::test::RecordingBridge;
using boneKit::test::TestDisplay;

namespace {

/** Counts live instances, so tests see what was deleted. */
struct Counted
{
    // Skeletons and atlases share this one count, so 2 can mean one of each. The fixture's atlases
    // change it too, which is why the ownership tests set it to zero first. A copy would not be
    // added by the implicit copy constructor but would be subtracted by the destructor, so these
    // objects are handled by pointer or reference.
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

class CountedSkeleton : public SkeletonData, public Counted
{
};

class TestAtlas : public ITextureAtlas, public Counted
{
public:
    explicit TestAtlas(const std::string& atlasName) : name(atlasName) {}
    std::string name;
    std::string getName() override { return name; }
    void dispose() override {}
    Rectangle getRegion(const std::string&) override { return Rectangle(); }
};

/** Makes test objects; each image display is named "<atlas>:<texture>@<pivot x>,<pivot y>". */
class TestFactory : public BaseFactory
{
public:
    void loadSkeletonFile(const std::string&, const std::string&) override {}
    void loadTextureAtlasFile(const std::string&, const std::string&) override {}
    Armature* generateArmature() override { return new Armature(new TestDisplay("root")); }
    Slot* generateSlot() override { return new Slot(new RecordingBridge()); }
    Object* generateDisplay(ITextureAtlas* atlas, const std::string& name, float x, float y) override
    {
        // The pivot is cut to whole numbers to keep the names short: atlas "s", texture "img" and
        // pivot (3, 4) give "s:img@3,4". A NaN pivot has to be replaced before it gets here,
        // because converting NaN to int is undefined.
        return new TestDisplay((atlas ? atlas->getName() : std::string("none")) + ":" + name + "@" +
                               std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }
};

// The names are tied to the tests below. In "a", slot "lost" names a bone that is not defined, and
// "s2" shows the armature "kid". In "moves", the slot also called "s2" has a display named
// "kidRun", which is the name of a clip of "kid". "loop" has a slot that shows "loop" itself,
// followed by an ordinary image slot.
const char* kSkeleton = R"(<boneKit version="2.3" frameRate="24" name="s">
 <armature name="a">
  <bone name="b"/><bone name="c" parent="b"/>
  <skin name="default">
   <slot name="s1" parent="b" z="0"><display name="img" type="image"><transform pX="3" pY="4"/></display></slot>
   <slot name="lost" parent="nobody" z="1"><display name="img" type="image"/></slot>
   <slot name="s2" parent="c" z="2"><display name="kid" type="armature"/></slot>
  </skin>
  <skin name="other"><slot name="s3" parent="c" z="0"><display name="img" type="image"/></slot></skin>
  <animation name="walk" duration="2"/>
 </armature>
 <armature name="moves">
  <bone name="b"/>
  <skin name="default"><slot name="s2" parent="b"><display name="kidRun" type="image"/></slot></skin>
  <animation name="run" duration="2"/>
 </armature>
 <armature name="kid">
  <bone name="k"/>
  <animation name="kidWalk" duration="2"/><animation name="kidRun" duration="2"/>
 </armature>
 <armature name="loop">
  <bone name="b"/>
  <skin><slot name="self" parent="b"><display name="loop" type="armature"/></slot>
   <slot name="img" parent="b"><display name="img" type="image"/></slot></skin>
 </armature>
</boneKit>)";

// The test framework makes a new fixture for each test, so skeletons and atlases added by one test
// are not seen by the next.
struct BaseFactoryTest : public ::testing::Test
{
    TestFactory factory;
    SkeletonData* skeleton = nullptr;

    void SetUp() override
    {
        // The factory takes the raw pointer over, hence the release. With an empty name the data
        // is registered under its own name, here "s", which is the default skeleton name in
        // build().
        skeleton = test::parseSkeleton(kSkeleton).release();
        factory.addSkeletonData(skeleton, "");
        factory.addTextureAtlas(new TestAtlas("s"), "");
        factory.addTextureAtlas(new TestAtlas("atlas2"), "");
    }

    // Gives null when the factory finds no such armature. The armatures are locals of the test
    // body, so they are destroyed before the factory, which is a member of the fixture.
    std::unique_ptr<Armature> build(const std::string& armature, const std::string& animation = "",
                                    const std::string& skeletonName = "s", const std::string& atlas = "",
                                    const std::string& skin = "")
    {
        return std::unique_ptr<Armature>(factory.buildArmature(armature, animation, skeletonName, atlas, skin));
    }

    // Turns each outcome into a different string: "no slot" for a missing slot, "null" for a slot
    // without a display, "?" for a display that is not a TestDisplay, and otherwise the display's
    // name.
    static std::string shown(Armature& armature, const std::string& slotName)
    {
        Slot* slot = armature.getSlot(slotName);
        if (!slot)
        {
            return "no slot";
        }
        TestDisplay* display = dynamic_cast<TestDisplay*>(slot->getDisplay());
        return display ? display->name : (slot->getDisplay() ? "?" : "null");
    }
};

TEST_F(BaseFactoryTest, BuildArmatureFindsArmaturesOnlyInTheNamedSkeleton)
{
    // An empty skeleton name does not mean "search them all": "a" exists in "s", yet asking with
    // "" builds nothing.
    struct Case
    {
        const char* armature;
        const char* skeleton;
        bool built;
    } cases[] = {{"a", "s", true}, {"a", "", false}, {"a", "unknown", false}, {"nobody", "s", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.built, build(c.armature, "", c.skeleton) != nullptr) << c.armature << " in " << c.skeleton;
    }
}

TEST_F(BaseFactoryTest, BuildsBonesSlotsAndDisplaysFromTheSkin)
{
    std::unique_ptr<Armature> armature = build("a");
    ASSERT_TRUE(armature);
    EXPECT_EQ("a", armature->name);
    ASSERT_NE(nullptr, armature->getBone("c"));
    EXPECT_EQ(armature->getBone("b"), armature->getBone("c")->parent);
    // The slot whose bone does not exist is left out.
    EXPECT_EQ(2u, armature->memberSlots.size());
    EXPECT_EQ(nullptr, armature->getSlot("lost"));
    // Without an atlas name, images come from the atlas of the skeleton's name, with the pivot.
    EXPECT_EQ("s:img@3,4", shown(*armature, "s1"));
    ASSERT_NE(nullptr, armature->getSlot("s2")->getChildArmature());
    EXPECT_EQ("kid", armature->getSlot("s2")->getChildArmature()->name);
    EXPECT_EQ((std::vector<std::string>{"walk"}), armature->getAnimation()->getAnimationList());

    // The atlas named in the call is used instead of the one with the skeleton's name. This
    // display has no transform in the XML, so its pivot reads 0,0.
    std::unique_ptr<Armature> other = build("a", "", "s", "atlas2", "other");
    ASSERT_TRUE(other);
    EXPECT_EQ("atlas2:img@0,0", shown(*other, "s3"));
    // An unknown skin is not replaced by "default": the bones b and c are still built, but no
    // slots.
    std::unique_ptr<Armature> noSkin = build("a", "", "s", "", "no such skin");
    ASSERT_TRUE(noSkin);
    EXPECT_EQ(2u, noSkin->memberBones.size());
    EXPECT_TRUE(noSkin->memberSlots.empty());
}

TEST_F(BaseFactoryTest, BuiltBonesAreDeepestFirstAndInReverseDocumentOrderWithinADepth)
{
    // Roots r and q; r has children x, y, z; x has x1, z has z1 and z2. Slots find their
    // bone by name, the shallowest of a name: the deeper "r" (under z2) has none.
    factory.addSkeletonData(test::parseSkeleton(
                                "<boneKit version=\"2.3\" frameRate=\"24\" name=\"tree\"><armature name=\"t\">"
                                "<bone name=\"r\"/><bone name=\"x\" parent=\"r\"/><bone name=\"q\"/>"
                                "<bone name=\"y\" parent=\"r\"/><bone name=\"z1\" parent=\"z\"/>"
                                "<bone name=\"z\" parent=\"r\"/><bone name=\"x1\" parent=\"x\"/>"
                                "<bone name=\"z2\" parent=\"z\"/><bone name=\"r\" parent=\"z2\"/>"
                                "<skin><slot name=\"s\" parent=\"r\"><display name=\"img\" type=\"image\"/></slot>"
                                "</skin></armature></boneKit>")
                                .release(),
                            "");
    std::unique_ptr<Armature> armature = build("t", "", "tree");
    ASSERT_TRUE(armature);
    std::vector<std::string> names;
    for (Bone* bone : armature->memberBones)
    {
        names.push_back(bone->name);
    }
    // By depth, in document order: r, q at 0; x, y, z at 1; z1, x1, z2 at 2; the second r at 3.
    // Taking the deepest level first and reversing each level gives r, then z2, x1, z1, then z, y,
    // x, then q, r.
    EXPECT_EQ((std::vector<std::string>{"r", "z2", "x1", "z1", "z", "y", "x", "q", "r"}), names);
    // The last entry is the root "r". The deeper "r" stands first in the list, so a lookup that
    // took the first match from the front would return the wrong bone.
    EXPECT_EQ(armature->memberBones.back(), armature->getSlot("s")->parent);
    EXPECT_EQ(armature->memberBones.back(), armature->getBone("r"));
}

TEST_F(BaseFactoryTest, AnimationNameOfAnotherArmatureGivesItsClipsAndTheChildsAnimation)
{
    // No animation name and the armature's own name give the same result, its own clips.
    for (const char* own : {"", "a"})
    {
        std::unique_ptr<Armature> armature = build("a", own);
        EXPECT_EQ((std::vector<std::string>{"walk"}), armature->getAnimation()->getAnimationList()) << own;
    }
    // Only the clips come from "moves". The slots still come from "a", so "s2" shows the armature
    // "kid" and not the image that "moves" has in its slot of that name.
    std::unique_ptr<Armature> armature = build("a", "moves");
    EXPECT_EQ((std::vector<std::string>{"run"}), armature->getAnimation()->getAnimationList());
    Armature* kid = armature->getSlot("s2")->getChildArmature();
    ASSERT_NE(nullptr, kid);
    EXPECT_EQ((std::vector<std::string>{"kidWalk", "kidRun"}), kid->getAnimation()->getAnimationList());
    EXPECT_EQ("", factory.currentAtlasName == "s" ? "" : "current atlas name changed");
}

TEST_F(BaseFactoryTest, AnArmatureShowingItselfLeavesThatDisplayEmpty)
{
    std::unique_ptr<Armature> armature = build("loop");
    ASSERT_TRUE(armature);
    // Building the display would mean building "loop" inside "loop" without end. The slot is kept
    // with no display, and the slot after it is still filled.
    EXPECT_EQ("null", shown(*armature, "self"));
    EXPECT_EQ("s:img@0,0", shown(*armature, "img"));
}

// Armatures l0 .. l<levels-1>, each showing the next in `fanOut` slots; the last shows an image.
std::string nestedSkeleton(int levels, int fanOut)
{
    // With 2 levels and a fan-out of 2, l0 has slots s0 and s1 that both show l1, and both slots
    // of l1 show the image. The text grows with levels times fan-out, while the tree built from it
    // grows as a power of the fan-out, so a short skeleton can ask for millions of armatures.
    std::string xml = "<boneKit version=\"2.3\" frameRate=\"24\" name=\"n\">";
    for (int level = 0; level < levels; ++level)
    {
        xml += "<armature name=\"l" + std::to_string(level) + "\"><bone name=\"b\"/><skin>";
        for (int slot = 0; slot < fanOut; ++slot)
        {
            const bool last = level + 1 == levels;
            xml += "<slot name=\"s" + std::to_string(slot) + "\" parent=\"b\"><display name=\"" +
                   (last ? std::string("img") : "l" + std::to_string(level + 1)) + "\" type=\"" +
                   (last ? "image" : "armature") + "\"/></slot>";
        }
        xml += "</skin></armature>";
    }
    return xml + "</boneKit>";
}

// The armatures in the tree under `armature`, itself included, and its depth.
void countNested(Armature& armature, size_t depth, size_t& count, size_t& deepest)
{
    // Both totals are added to through references, so the caller has to start them at zero and
    // pass depth 1 for the root. Slots that show an image have no child armature and end the
    // recursion.
    ++count;
    deepest = std::max(deepest, depth);
    for (Slot* slot : armature.memberSlots)
    {
        if (Armature* child = slot->getChildArmature())
        {
            countNested(*child, depth + 1, count, deepest);
        }
    }
}

TEST_F(BaseFactoryTest, NestedArmaturesStopAtTheDepthAndCountLimits)
{
    struct Case
    {
        int levels, fanOut;
        size_t count, depth;
    };
    // These rows also bound the limits: MAX_BUILD_DEPTH has to lie between 24 and 40, and
    // MAX_BUILT_ARMATURES has to allow at least 31, or the expected numbers no longer hold.
    const Case cases[] = {
        {5, 2, 31, 5},                                          // within both limits: 1 + 2 + 4 + 8 + 16
        {40, 1, BaseFactory::MAX_BUILD_DEPTH, BaseFactory::MAX_BUILD_DEPTH},  // a chain past the depth
        {24, 2, BaseFactory::MAX_BUILT_ARMATURES, 24},          // 2^24 without the count limit
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.levels) + " levels of " + std::to_string(c.fanOut));
        factory.addSkeletonData(test::parseSkeleton(nestedSkeleton(c.levels, c.fanOut)).release(), "n");
        std::unique_ptr<Armature> armature(factory.buildArmature("l0", "", "n", "", ""));
        ASSERT_TRUE(armature);
        size_t count = 0, deepest = 0;
        countNested(*armature, 1, count, deepest);
        // Reaching a limit does not fail the build: the armature is returned with the nested ones
        // made so far. In the last row the full depth of 24 is reached although the count runs
        // out, which fits a build that goes down one branch before starting the next.
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.depth, deepest);
        // Frees the name "n" for the next pass. The armature is still alive at this point and
        // keeps its own hold on the removed data until the pass ends.
        factory.removeSkeletonData("n");
    }
    // A later build counts afresh.
    factory.addSkeletonData(test::parseSkeleton(nestedSkeleton(5, 2)).release(), "n");
    std::unique_ptr<Armature> again(factory.buildArmature("l0", "", "n", "", ""));
    size_t count = 0, deepest = 0;
    countNested(*again, 1, count, deepest);
    // The 24-level build used up the whole count, so a total carried over between builds would
    // leave this tree short of 31.
    EXPECT_EQ(31u, count);
}

TEST_F(BaseFactoryTest, RegistrationRefusesNullAndUnnamedEntries)
{
    // Both objects stay owned by the test. If a refused call kept the pointer, the factory would
    // later hold an object that the test has already destroyed.
    std::unique_ptr<SkeletonData> unnamedData(new SkeletonData());
    TestAtlas unnamedAtlas("");
    struct Case
    {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { factory.addSkeletonData(nullptr, "x"); }, "data is null"},
        {[&] { factory.addSkeletonData(unnamedData.get(), ""); }, "Unnamed data!"},
        {[&] { factory.addTextureAtlas(nullptr, "x"); }, "textureAtlas is null"},
        {[&] { factory.addTextureAtlas(&unnamedAtlas, ""); }, "Unnamed data!"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call();
            // Reached only when the call did not throw. It records a failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.message;
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_STREQ(c.message, error.what());
        }
    }
    // Just the entries from SetUp remain, so the refused calls left nothing behind, not even an
    // empty entry under "x".
    EXPECT_EQ(1u, factory.skeletonDataMap.size());
    EXPECT_EQ(2u, factory.textureAtlasMap.size());
}

TEST_F(BaseFactoryTest, GetTextureDisplayTakesNaNPivotsFromTheSkeletonOfTheAtlasName)
{
    // NaN is replaced for each coordinate on its own: (NaN, 1) for an unknown texture becomes 0,1.
    // "atlas2" has no skeleton of that name, and its NaN pivot becomes 0,0 as well. An empty or
    // unknown atlas name gives no display at all, so the "none" prefix of the test factory does
    // not appear.
    struct Case
    {
        const char* texture;
        const char* atlas;
        float x, y;
        const char* display;
    } cases[] = {
        // The reader stores (0, 0) as the pivot of every display name.
        {"img", "s", NaN, NaN, "s:img@0,0"},
        {"img", "s", 7, 8, "s:img@7,8"},
        {"unknown", "s", NaN, 1, "s:unknown@0,1"},
        {"img", "atlas2", NaN, NaN, "atlas2:img@0,0"},
        {"img", "", 1, 1, "null"},
        {"img", "no atlas", 1, 1, "null"},
    };
    for (const Case& c : cases)
    {
        // The caller owns the returned display, so the unique_ptr frees it after each case.
        std::unique_ptr<Object> display(factory.getTextureDisplay(c.texture, c.atlas, c.x, c.y));
        TestDisplay* named = dynamic_cast<TestDisplay*>(display.get());
        EXPECT_EQ(c.display, named ? named->name : std::string("null")) << c.texture << " " << c.atlas;
    }
}

TEST(BaseFactoryOwnership, ArmaturesKeepRemovedAndReplacedDataAlive)
{
    Counted::alive = 0;
    {
        TestFactory factory;
        CountedSkeleton* first = new CountedSkeleton();
        first->name = "s";
        first->addArmatureData(new ArmatureData());
        first->armatureDataList[0]->name = "a";
        factory.addSkeletonData(first, "");
        factory.addTextureAtlas(new TestAtlas("s"), "");
        // The same object again under another name shares the one count.
        factory.addSkeletonData(first, "alias");
        std::unique_ptr<Armature> armature(factory.buildArmature("a", "", "s", "", ""));
        ASSERT_TRUE(armature);
        // One skeleton and one atlas, although the skeleton is registered under two names.
        EXPECT_EQ(2, Counted::alive);

        factory.removeSkeletonData("s");
        factory.removeSkeletonData("alias");
        // Replaces the atlas registered as "s". Alive are now the first skeleton and the first
        // atlas, both held by the armature, and the new atlas held by the factory.
        factory.addTextureAtlas(new TestAtlas("s"), "");
        EXPECT_EQ(3, Counted::alive) << "the armature still uses the first skeleton and atlas";
        // The armature was the last user of the removed skeleton and the replaced atlas, so both
        // go with it and only the new atlas is left.
        armature.reset();
        EXPECT_EQ(1, Counted::alive);

        factory.dispose(true);
        EXPECT_EQ(0, Counted::alive);
        EXPECT_TRUE(factory.textureAtlasMap.empty());
    }
    // The factory's destructor has run by now, and the count still at zero shows that it deleted
    // nothing again after dispose(true).
    EXPECT_EQ(0, Counted::alive);
}

TEST(BaseFactoryOwnership, DisposeWithFalseForgetsWithoutDeleting)
{
    Counted::alive = 0;
    CountedSkeleton* skeleton = new CountedSkeleton();
    TestAtlas* atlas = new TestAtlas("t");
    {
        TestFactory factory;
        factory.addSkeletonData(skeleton, "s");
        factory.addTextureAtlas(atlas, "");
        // From here the factory no longer knows the two objects. The count of 2 after its
        // destructor shows that they belong to the test again, which has to delete them.
        factory.dispose(false);
        EXPECT_FALSE(factory.existSkeletonDataInDic("s"));
        EXPECT_FALSE(factory.existTextureDataInDic("t"));
    }
    EXPECT_EQ(2, Counted::alive);
    delete skeleton;
    delete atlas;
}

}  // namespace
