/*
 * Builds a CCArmatureData from three bones, two of them of one name, and checks the lookup by bone
 * name and the order of a bone's displays. Bones are made with new and handed over, while the
 * armature and the displays come from create() and live until the pool is popped.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// The bone comes back with one reference, which the caller releases after adding it.
CCBoneData* bone(const char* name, const char* parent)
{
    CCBoneData* b = new CCBoneData();
    b->init();
    b->name = name;
    b->parentName = parent;
    return b;
}

TEST(CCArmatureDataTest, BonesAreStoredByNameWithTheirDisplaysInOrder)
{
    CCArmatureData* armature = CCArmatureData::create();
    ASSERT_NE(armature, nullptr);
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);

    CCBoneData* body = bone("body", "");
    CCBoneData* arm = bone("arm", "body");
    CCBoneData* arm2 = bone("arm", "body");
    CCSpriteDisplayData* sprite = CCSpriteDisplayData::create();
    CCDisplayData* none = CCDisplayData::create();
    arm2->addDisplayData(sprite);
    arm2->addDisplayData(none);
    for (CCBoneData* b : {body, arm, arm2})
    {
        armature->addBoneData(b);
        b->release();
    }

    // Three bones went in, but the two named "arm" share one key, which leaves 2.
    EXPECT_EQ(armature->boneDataDic.count(), 2u);
    EXPECT_EQ(armature->getBoneData("body"), body);
    EXPECT_EQ(armature->getBoneData("arm"), arm2);  // replaced by the later bone of that name
    EXPECT_EQ(armature->getBoneData("leg"), nullptr);
    ASSERT_EQ(arm2->displayDataList.count(), 2u);
    EXPECT_EQ(arm2->displayDataList.objectAtIndex(0), sprite);
    EXPECT_EQ(arm2->displayDataList.objectAtIndex(1), none);
    // Everything autoreleased goes here, so no check may come after it.
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
