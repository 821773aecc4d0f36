/*
 * Checks the type tag that each kind of display data is created with, and what
 * CCSpriteDisplayData::copy() takes from a sprite and from another kind. Name and type are taken
 * from both, the skin pose only from a sprite.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Armature/datas/CCArmatureDisplayData.h"
#include "extensions/Studio/Armature/datas/CCParticleDisplayData.h"
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

TEST(CCSpriteDisplayDataTest, EachKindCarriesItsType)
{
    struct Case
    {
        CCDisplayData* data;
        DisplayType type;
    };
    const Case cases[] = {
        {CCDisplayData::create(), DISPLAY_TYPE_NONE},
        {CCSpriteDisplayData::create(), DISPLAY_TYPE_SPRITE},
        {CCArmatureDisplayData::create(), DISPLAY_TYPE_ARMATURE},
        {CCParticleDisplayData::create(), DISPLAY_TYPE_PARTICLE},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(k.data->displayType, k.type);
        EXPECT_EQ(k.data->displayName, "");
        // The count is still 1 because the pool's release is pending; the pop below carries it out
        // for all four.
        EXPECT_EQ(k.data->retainCount(), 1u);
    }
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(CCSpriteDisplayDataTest, CopyTakesTheSkinOnlyFromAnotherSprite)
{
    CCSpriteDisplayData source;
    source.displayName = "arm.png";
    source.skinData.x = 5;
    source.skinData.skewY = 0.25f;
    source.skinData.scaleX = 2;
    source.skinData.hasColorInfo = true;
    source.skinData.r = 9;

    CCSpriteDisplayData sprite;
    sprite.copy(&source);
    EXPECT_EQ(sprite.displayName, "arm.png");
    // Expected to match, since both records are sprites; the copy from an armature below is what
    // shows that the type is written.
    EXPECT_EQ(sprite.displayType, DISPLAY_TYPE_SPRITE);
    EXPECT_EQ(sprite.skinData.x, 5);
    EXPECT_EQ(sprite.skinData.skewY, 0.25f);
    EXPECT_EQ(sprite.skinData.scaleX, 2);
    EXPECT_TRUE(sprite.skinData.hasColorInfo);
    EXPECT_EQ(sprite.skinData.r, 9);

    // From another kind: name and type, the skin stays.
    CCArmatureDisplayData armature;
    armature.displayName = "weapon";
    sprite.copy(&armature);
    EXPECT_EQ(sprite.displayName, "weapon");
    // The object is still a CCSpriteDisplayData but now calls itself an armature, so after a copy
    // displayType does not tell the class of the record.
    EXPECT_EQ(sprite.displayType, DISPLAY_TYPE_ARMATURE);
    // The 5 comes from the first copy: an armature record has no skin to replace it with.
    EXPECT_EQ(sprite.skinData.x, 5);
}

}  // namespace
