/*
 * Checks how an animation adds up its delay units and how far it is independent of the frames it
 * was built or copied from. The fixture's helpers make autoreleased sprite frames and animation
 * frames, and the tests read results back through the animation's frame array. Emptying the pool
 * manager after each test lets go of what the helpers left there, so a helper's pointer must not
 * be used beyond its own test.
 */
#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

class AnimationTest : public ::testing::Test
{
protected:
    void TearDown() override { CCPoolManager::purgePoolManager(); }
    static CCSpriteFrame* sprite() { return CCSpriteFrame::create("a.png", CCRect(0, 0, 1, 1)); }
    static CCAnimationFrame* frame(float units, CCDictionary* info = nullptr)
    {
        // The new object starts with one reference held by this function. Passing that reference
        // to the pool means that callers must not release the frame themselves.
        CCAnimationFrame* f = new CCAnimationFrame();
        f->initWithSpriteFrame(sprite(), units, info);
        f->autorelease();
        return f;
    }
    static CCAnimationFrame* at(CCAnimation* a, unsigned int i)
    {
        // The cast is unchecked, so the index must be in range and the array must hold animation
        // frames.
        return static_cast<CCAnimationFrame*>(a->getFrames()->objectAtIndex(i));
    }
};

TEST_F(AnimationTest, BuildersSumDelayUnits)
{
    CCArray* sprites = CCArray::create(sprite(), sprite(), sprite(), nullptr);
    CCAnimation* bySprites = CCAnimation::createWithSpriteFrames(sprites, 0.1f);
    EXPECT_EQ(3u, bySprites->getFrames()->count());
    EXPECT_FLOAT_EQ(3, bySprites->getTotalDelayUnits());
    // Each sprite frame counts as one unit: 3 * 0.1 = 0.3.
    EXPECT_FLOAT_EQ(0.3f, bySprites->getDuration());
    EXPECT_EQ(1u, bySprites->getLoops());
    EXPECT_FALSE(bySprites->getRestoreOriginalFrame());

    CCArray* frames = CCArray::create(frame(1), frame(2), frame(0.5f), nullptr);
    CCAnimation* byFrames = CCAnimation::create(frames, 0.2f, 4);
    // Units are 1 + 2 + 0.5 = 3.5, and 3.5 * 0.2 = 0.7. The loop count of 4 does not enter the
    // duration.
    EXPECT_FLOAT_EQ(3.5f, byFrames->getTotalDelayUnits());
    EXPECT_FLOAT_EQ(0.7f, byFrames->getDuration());
    // The animation holds its own copies of the caller's frames.
    EXPECT_NE(frames->objectAtIndex(0), byFrames->getFrames()->objectAtIndex(0));
    static_cast<CCAnimationFrame*>(frames->objectAtIndex(0))->setDelayUnits(9);
    EXPECT_FLOAT_EQ(1, at(byFrames, 0)->getDelayUnits());

    CCAnimation* empty = CCAnimation::create();
    EXPECT_EQ(0u, empty->getFrames()->count());
    EXPECT_FLOAT_EQ(0, empty->getDuration());
    EXPECT_EQ(1u, empty->getLoops());
    empty->addSpriteFrame(sprite());
    EXPECT_FLOAT_EQ(1, empty->getTotalDelayUnits());
    // An image that can't be loaded adds no frame, so the count stays at one.
    empty->addSpriteFrameWithFileName("no/such/frame.png");
    EXPECT_EQ(1u, empty->getFrames()->count());
    empty->setFrames(CCArray::create());
    // The total belongs to the add calls: setFrames swaps the array and leaves the 1 counted
    // earlier.
    EXPECT_FLOAT_EQ(1, empty->getTotalDelayUnits());

    lantern::test::StdoutCapture out;
    // The string is skipped and the sprite frame after it is still taken, so one of two elements
    // remains.
    CCAnimation* wrong = CCAnimation::createWithSpriteFrames(CCArray::create(CCString::create("x"), sprite(), nullptr));
    EXPECT_EQ(1u, wrong->getFrames()->count());
    EXPECT_NE(std::string::npos, out.finish().find("element type is wrong!"));
}

TEST_F(AnimationTest, CopiesShareNothing)
{
    CCDictionary* info = CCDictionary::create();
    info->setObject(CCString::create("1"), "hit");
    CCAnimation* source = CCAnimation::create(CCArray::create(frame(2, info), nullptr), 0.5f, 3);
    source->setRestoreOriginalFrame(true);
    CCAnimation* copy = static_cast<CCAnimation*>(source->copy());
    copy->autorelease();
    EXPECT_EQ(3u, copy->getLoops());
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    // One frame of 2 units at 0.5 per unit gives 1.0, again without the loop count.
    EXPECT_FLOAT_EQ(1.0f, copy->getDuration());
    CCAnimationFrame* a = at(source, 0);
    CCAnimationFrame* b = at(copy, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(a->getSpriteFrame(), b->getSpriteFrame());
    EXPECT_NE(a->getUserInfo(), b->getUserInfo());
    EXPECT_STREQ("1", b->getUserInfo()->valueForKey("hit")->getCString());
    b->setDelayUnits(7);
    EXPECT_FLOAT_EQ(2, a->getDelayUnits());
}

}  // namespace
