/*
 * Exercises the skeleton data objects on their own: bone order by depth, timelines held by several
 * clips, repeated disposal, and lookups by name. Most objects are built by hand and passed to an
 * armature or a clip, and the tests do not delete them afterwards. Two tests also load the hero
 * fixture, so the same rules are checked on a skeleton that came from a document.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/ArmatureData.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/objects/TransformFrame.h"
#include "extensions/BoneKit/objects/TransformTimeline.h"
#include "tests/extensions/BoneKit/BoneKitXml.h"

using namespace boneKit;

namespace {

// Returns a raw heap object, so each result has to be handed to an armature at once.
BoneData* bone(const std::string& name, const std::string& parent)
{
    BoneData* boneData = new BoneData();
    boneData->name = name;
    boneData->parent = parent;
    return boneData;
}

std::vector<std::string> names(const ArmatureData& armature)
{
    std::vector<std::string> result;
    for (const BoneData* boneData : armature.boneDataList)
    {
        result.push_back(boneData->name);
    }
    return result;
}

}  // namespace

TEST(SkeletonDataTest, BonesSortByDepth)
{
    ArmatureData armature;
    // Sorting an armature that has no bones yet must be accepted.
    armature.sortBoneDataList();
    // Added out of order on purpose. The steps up to a root are hand 2, arm 1, body 0, so body
    // must come first and hand last.
    armature.addBoneData(bone("hand", "arm"));
    armature.addBoneData(bone("arm", "body"));
    armature.addBoneData(bone("stray", "nobody"));
    armature.addBoneData(bone("body", ""));
    armature.sortBoneDataList();
    const std::vector<std::string> sorted = names(armature);
    ASSERT_EQ(4u, sorted.size());
    EXPECT_EQ("body", sorted[0]);
    EXPECT_EQ("hand", sorted[3]);
    // A parent name that matches no bone counts as one step, like a child of a root.
    EXPECT_TRUE((sorted[1] == "arm" && sorted[2] == "stray") || (sorted[1] == "stray" && sorted[2] == "arm"));
}

TEST(SkeletonDataTest, HideTimelineIsSharedAndNeverOwned)
{
    AnimationData* first = new AnimationData();
    AnimationData* second = new AnimationData();
    for (AnimationData* animation : {first, second})
    {
        EXPECT_EQ(nullptr, animation->getTimeline("a"));
        // One shared object goes under two names and into two clips, which an ordinary timeline is
        // not allowed to do.
        animation->addTimeline(&TransformTimeline::HIDE_TIMELINE, "a");
        animation->addTimeline(&TransformTimeline::HIDE_TIMELINE, "b");
        animation->addTimeline(new TransformTimeline(), "c");
        // Replacing an owned timeline releases it (LeakSanitizer watches).
        animation->addTimeline(new TransformTimeline(), "c");
        // The shared timeline now takes the place of an owned one, so the clip must release the
        // old timeline but must not delete the new one.
        animation->addTimeline(&TransformTimeline::HIDE_TIMELINE, "c");
    }
    // A timeline one clip keeps is refused by another, and under another name.
    TransformTimeline* kept = new TransformTimeline();
    EXPECT_TRUE(first->addTimeline(kept, "d"));
    // Adding the same pointer under its own name again must succeed without releasing it as the
    // replaced entry, or the clip would be left holding freed memory.
    EXPECT_TRUE(first->addTimeline(kept, "d"));
    EXPECT_FALSE(second->addTimeline(kept, "d"));
    EXPECT_FALSE(first->addTimeline(kept, "e"));
    EXPECT_EQ(nullptr, second->getTimeline("d"));
    EXPECT_EQ(nullptr, first->getTimeline("e"));
    // One clip is disposed before its delete and the other is only deleted, so both ways of
    // letting go are run.
    first->dispose();
    delete first;
    delete second;
    EXPECT_TRUE(TransformTimeline::HIDE_TIMELINE.frameList.empty());
    TransformTimeline::HIDE_TIMELINE.dispose();

    // Skeletons read from documents hold it too, and deleting them leaves it usable.
    for (int i = 0; i < 2; i++)
    {
        auto skeleton = boneKit::test::parseSkeleton(boneKit::test::heroSkeletonText());
        EXPECT_EQ(&TransformTimeline::HIDE_TIMELINE,
                  skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("body"));
    }
    EXPECT_TRUE(TransformTimeline::HIDE_TIMELINE.transformed);
    EXPECT_TRUE(TransformTimeline::HIDE_TIMELINE.frameList.empty());
}

TEST(SkeletonDataTest, DisposeTwiceIsHarmless)
{
    TransformFrame plain;
    plain.dispose();
    plain.dispose();
    EXPECT_EQ(nullptr, plain.color);

    auto skeleton = boneKit::test::parseSkeleton(boneKit::test::heroSkeletonText());
    skeleton->dispose();
    // The second call must not delete the armatures again.
    skeleton->dispose();
    EXPECT_TRUE(skeleton->armatureDataList.empty());
    EXPECT_EQ(nullptr, skeleton->getSubTexturePivot("arm.png"));
}

TEST(SkeletonDataTest, Lookups)
{
    ArmatureData armature;
    // With no skins there is no default to fall back on, so the empty name gives null.
    EXPECT_EQ(nullptr, armature.getSkinData(""));
    for (const char* name : {"first", "second"})
    {
        SkinData* skin = new SkinData();
        skin->name = name;
        armature.addSkinData(skin);
    }
    EXPECT_EQ("first", armature.getSkinData("")->name) << "an empty name gives the default skin";
    EXPECT_EQ("second", armature.getSkinData("second")->name);
    EXPECT_EQ(nullptr, armature.getSkinData("third"));

    // The two bones differ only in their parent, which tells which of them the lookup returned.
    armature.addBoneData(bone("twin", "one"));
    armature.addBoneData(bone("twin", "two"));
    EXPECT_EQ("one", armature.getBoneData("twin")->parent) << "the first of a name";
}
