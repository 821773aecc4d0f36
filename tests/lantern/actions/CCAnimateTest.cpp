#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "actions/CCAnimate.h"
#include "actions/CCSequence.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "tests/lantern/sprite_nodes/SpriteFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Frames are the columns of one 8 x 1 texture: frame i shows column i, the sprite starts on
// column 7.
class AnimateTest : public SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        sheet = texture(8, 1, std::vector<unsigned int>(8, 0xFFFFFFFF));
        sprite = CCSprite::createWithTexture(sheet);
        sprite->setTextureRect(CCRect(7, 0, 1, 1));
        mgr = CCDirector::sharedDirector()->getActionManager();
    }
    void TearDown() override
    {
        mgr->removeAllActions();
        SpriteFixture::TearDown();
    }
    /** An animation of frames with these delay units. */
    CCAnimation* animation(std::initializer_list<float> units, float delayPerUnit, unsigned int loops = 1)
    {
        CCArray* frames = CCArray::create();
        int column = 0;
        for (float u : units)
        {
            CCAnimationFrame* f = new CCAnimationFrame();
            f->initWithSpriteFrame(CCSpriteFrame::createWithTexture(sheet, CCRect(column++, 0, 1, 1)), u, nullptr);
            frames->addObject(f);
            f->release();
        }
        return CCAnimation::create(frames, delayPerUnit, loops);
    }
    int shown() const { return static_cast<int>(sprite->getTextureRect().origin.x); }
    /** The column shown after each update of a started action. */
    std::vector<int> play(CCAnimate* animate, std::initializer_list<float> times)
    {
        animate->startWithTarget(sprite);
        std::vector<int> out;
        for (float t : times)
        {
            animate->update(t);
            out.push_back(shown());
        }
        return out;
    }

    CCTexture2D* sheet = nullptr;
    CCSprite* sprite = nullptr;
    CCActionManager* mgr = nullptr;
};

typedef std::vector<int> Columns;

TEST_F(AnimateTest, SplitTimesFollowDelayUnitsOverLoops)
{
    CCAnimate* once = CCAnimate::create(animation({1, 1, 2}, 0.1f));
    EXPECT_FLOAT_EQ(0.4f, once->getDuration());
    ASSERT_EQ(3u, once->getSplitTimes().size());
    EXPECT_FLOAT_EQ(0, once->getSplitTimes()[0]);
    EXPECT_FLOAT_EQ(0.25f, once->getSplitTimes()[1]);
    EXPECT_FLOAT_EQ(0.5f, once->getSplitTimes()[2]);
    // The third frame starts 0.2 s in; several split times passed in one update end on the latest.
    EXPECT_EQ((Columns{0, 0, 1, 2}), play(once, {0, 0.2f, 0.3f, 0.55f}));
    EXPECT_EQ((Columns{2}), play(once, {1}));

    CCAnimate* twice = CCAnimate::create(animation({1, 1, 2}, 0.1f, 2));
    EXPECT_FLOAT_EQ(0.8f, twice->getDuration());
    // 0.45 s is in the second loop, which starts over on the first frame; the end shows the last.
    EXPECT_EQ((Columns{0, 2, 0, 1, 2}), play(twice, {0, 0.4f, 0.45f / 0.8f, 0.7f, 1}));
}

TEST_F(AnimateTest, RestoreFlagDecidesTheFrameLeftAfterTheAction)
{
    for (bool restore : {true, false})
    {
        SCOPED_TRACE(restore);
        sprite->setTextureRect(CCRect(7, 0, 1, 1));
        CCAnimation* anim = animation({1, 1}, 0.1f);
        anim->setRestoreOriginalFrame(restore);
        mgr->addAction(CCAnimate::create(anim), sprite, false);
        mgr->update(0);
        mgr->update(0.15f);
        EXPECT_EQ(1, shown());
        mgr->update(0.1f);
        EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(sprite));
        EXPECT_EQ(restore ? 7 : 1, shown());
    }

    // Stopped half way (as a composed action stops its inner ones): the original frame too.
    CCAnimation* anim = animation({1, 1}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    sprite->setTextureRect(CCRect(5, 0, 1, 1));
    CCAnimate* animate = CCAnimate::create(anim);
    EXPECT_EQ((Columns{0, 1}), play(animate, {0, 0.6f}));
    animate->stop();
    EXPECT_EQ(5, shown());
}

TEST_F(AnimateTest, ReverseAndCopyKeepTimingAndFlags)
{
    CCAnimation* anim = animation({1, 1, 2}, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    CCAnimate* reversed = static_cast<CCAnimate*>(CCAnimate::create(anim)->reverse());
    CCAnimation* back = reversed->getAnimation();
    EXPECT_FLOAT_EQ(0.1f, back->getDelayPerUnit());
    EXPECT_EQ(2u, back->getLoops());
    EXPECT_TRUE(back->getRestoreOriginalFrame());
    // Last frame first; its two units now come first in the split times.
    ASSERT_EQ(3u, reversed->getSplitTimes().size());
    EXPECT_FLOAT_EQ(0.5f, reversed->getSplitTimes()[1]);
    EXPECT_FLOAT_EQ(0.75f, reversed->getSplitTimes()[2]);
    EXPECT_EQ((Columns{2, 1, 0}), play(reversed, {0, 0.25f, 0.4f}));

    CCAnimate* copy = static_cast<CCAnimate*>(reversed->copy());
    copy->autorelease();
    EXPECT_NE(back, copy->getAnimation());
    EXPECT_FLOAT_EQ(reversed->getDuration(), copy->getDuration());
    EXPECT_EQ(reversed->getSplitTimes(), copy->getSplitTimes());
}

TEST_F(AnimateTest, FaultyInputsNeitherCrashNorShowStaleFrames)
{
    // A new, shorter animation gets its own split times.
    CCAnimate* animate = CCAnimate::create(animation({1, 1, 1, 1}, 0.1f));
    animate->setAnimation(animation({1, 3}, 0.1f));
    ASSERT_EQ(2u, animate->getSplitTimes().size());
    EXPECT_FLOAT_EQ(0.25f, animate->getSplitTimes()[1]);
    EXPECT_EQ((Columns{0, 1}), play(animate, {0, 1}));

    // A delay per unit of 0: every split time is 0, so the last frame shows at once.
    CCAnimate* instant = CCAnimate::create(animation({1, 2}, 0));
    EXPECT_EQ((std::vector<float>{0, 0}), instant->getSplitTimes());
    EXPECT_EQ((Columns{1}), play(instant, {1}));

    // A target that is not a sprite is left alone, restore flag or not.
    CCAnimation* anim = animation({1, 1}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    CCNode* plain = CCNode::create();
    mgr->addAction(CCAnimate::create(anim), plain, false);
    mgr->update(0);
    mgr->update(0.3f);
    EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(plain));

    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    engine->acceptAsserts = true;
    EXPECT_EQ(nullptr, CCAnimate::create(nullptr));
    CCAnimation* wrong = animation({1}, 0.1f);
    wrong->getFrames()->addObject(CCSpriteFrame::createWithTexture(sheet, CCRect(0, 0, 1, 1)));
    EXPECT_EQ(nullptr, CCAnimate::create(wrong));
    EXPECT_EQ((std::vector<std::string>{"Animate: argument Animation must be non-NULL", "element type is wrong!"}),
              engine->asserts);
}

}  // namespace
