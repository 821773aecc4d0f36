/*
 * Loads animation property lists through the shared animation cache and checks the resulting
 * animations and the log. Each test writes a small sprite sheet and then a list that refers to it,
 * so loading the list also fills the sprite frame cache in which frame names are looked up. Format
 * 1 lists plain frame names with one delay, while format 2 gives each frame its own entry with
 * delay units and user data. The last test covers input that is refused, then adding, replacing
 * and removing animations by name.
 */
#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "SpriteSheetSupport.h"

using namespace lantern;
using lantern::test::StdoutCapture;

namespace {

class AnimationCacheTest : public lantern::test::SpriteSheetTest
{
protected:
    CCAnimationCache* cache() { return CCAnimationCache::sharedAnimationCache(); }
    /** anims/run_sheet.plist with the frames a and c, on anims/run_sheet.png. */
    void writeSheet()
    {
        writePng("anims/run_sheet.png");
        // Frame b is not in the sheet, which gives the tests a name that cannot be found. The x
        // values differ, so the two frames have different rectangles.
        writePlist("anims/run_sheet.plist", dict("frames", dict("a", str("x", "1")) + dict("c", str("x", "2"))));
    }
    // Bare string elements, to be placed inside an array named "frames".
    static std::string names(const std::string& a, const std::string& b, const std::string& c)
    {
        return "<string>" + a + "</string><string>" + b + "</string><string>" + c + "</string>";
    }
};

TEST_F(AnimationCacheTest, VersionOneSkipsMissingFrames)
{
    writeSheet();
    // The sheet is listed without its folder although it lies in anims/, so it has to be found
    // relative to the animation list. The three entries cover one missing frame, no frame found,
    // and no frame list.
    std::string plist = writePlist(
        "anims/run.plist",
        dict("animations", dict("run", array("frames", names("a", "b", "c")) + real("delay", "0.25")) +
                               dict("none", array("frames", names("x", "y", "z"))) + dict("bare", "")) +
            dict("properties", integer("format", "1") + array("spritesheets", "<string>run_sheet.plist</string>")));
    StdoutCapture out;
    cache()->addAnimationsWithFile(plist.c_str());
    std::string log = out.finish();

    CCAnimation* run = cache()->animationByName("run");
    ASSERT_NE(nullptr, run);
    // Frames a and c are found and b is left out, so 2 of 3 remain. Each counts as one delay unit,
    // which gives the total of 2 below.
    EXPECT_EQ(2u, run->getFrames()->count());
    EXPECT_FLOAT_EQ(0.25f, run->getDelayPerUnit());
    EXPECT_FLOAT_EQ(2, run->getTotalDelayUnits());
    EXPECT_EQ(1u, run->getLoops());
    // The cached animation holds copies, not the sprite-frame cache's frames.
    CCSpriteFrame* a = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("a");
    ASSERT_NE(nullptr, a);
    // Index 0 is frame a, as the order of the list is kept. Its sprite frame must be another
    // object with the same rectangle.
    CCAnimationFrame* first = static_cast<CCAnimationFrame*>(run->getFrames()->objectAtIndex(0));
    EXPECT_NE(a, first->getSpriteFrame());
    EXPECT_TRUE(first->getSpriteFrame()->getRectInPixels().equals(a->getRectInPixels()));

    // An animation is not stored when none of its frames is found, nor when it has no frame list.
    // In format 2 the outcome differs: see "zero" in the next test.
    EXPECT_EQ(nullptr, cache()->animationByName("none"));
    EXPECT_EQ(nullptr, cache()->animationByName("bare"));
    EXPECT_NE(std::string::npos,
              log.find("Lantern: CCAnimationCache: Animation 'run' refers to frame 'b' which is not currently in the "
                       "CCSpriteFrameCache. This frame will not be added to the animation."));
    EXPECT_NE(std::string::npos,
              log.find("Lantern: CCAnimationCache: An animation in your dictionary refers to a frame which is not in "
                       "the CCSpriteFrameCache. Some or all of the frames for the animation 'run' may be missing."));
    EXPECT_NE(std::string::npos,
              log.find("Lantern: CCAnimationCache: None of the frames for animation 'none' were found in the "
                       "CCSpriteFrameCache. Animation is not being added to the Animation Cache."));
    EXPECT_NE(std::string::npos,
              log.find("Lantern: CCAnimationCache: Animation 'bare' found in dictionary without any frames - cannot "
                       "add to animation cache."));
}

TEST_F(AnimationCacheTest, VersionTwoCarriesUnitsLoopsAndUserInfo)
{
    writeSheet();
    // Frame a lasts 2 units and carries user data, c gives neither, and b is missing from the
    // sheet.
    std::string frames = "<dict>" + str("spriteframe", "a") + real("delayUnits", "2") +
                         dict("notification", str("event", "step")) + "</dict><dict>" + str("spriteframe", "c") +
                         "</dict><dict>" + str("spriteframe", "b") + "</dict>";
    std::string plist = writePlist(
        "anims/walk.plist",
        dict("animations",
             dict("walk", array("frames", frames) + real("delayPerUnit", "0.5") + boolean("restoreOriginalFrame", true)) +
                 dict("zero", array("frames", "<dict>" + str("spriteframe", "q") + "</dict>") +
                                  integer("loops", "0")) +
                 dict("four", array("frames", "") + integer("loops", "4"))) +
            dict("properties", integer("format", "2") + array("spritesheets", "<string>run_sheet.plist</string>")));
    cache()->addAnimationsWithFile(plist.c_str());

    CCAnimation* walk = cache()->animationByName("walk");
    ASSERT_NE(nullptr, walk);
    // ASSERT stops the test here on a wrong count, because indexes 0 and 1 are read below.
    ASSERT_EQ(2u, walk->getFrames()->count());
    // The list gives no loop count for "walk", and the default is 1. The animation "zero" states 0
    // and must keep it, so an absent count and a count of 0 are told apart.
    EXPECT_EQ(1u, walk->getLoops());
    EXPECT_TRUE(walk->getRestoreOriginalFrame());
    // Frame a adds 2 units and c, which has no delayUnits, adds 0. At 0.5 seconds per unit the
    // duration is 2 * 0.5 = 1 second.
    EXPECT_FLOAT_EQ(2, walk->getTotalDelayUnits());
    EXPECT_FLOAT_EQ(1, walk->getDuration());
    CCAnimationFrame* first = static_cast<CCAnimationFrame*>(walk->getFrames()->objectAtIndex(0));
    // The frame's "notification" dictionary becomes its user info. A frame without one returns
    // null.
    ASSERT_NE(nullptr, first->getUserInfo());
    EXPECT_STREQ("step", first->getUserInfo()->valueForKey("event")->getCString());
    EXPECT_EQ(nullptr, static_cast<CCAnimationFrame*>(walk->getFrames()->objectAtIndex(1))->getUserInfo());

    // Stored even with no frame found.
    ASSERT_NE(nullptr, cache()->animationByName("zero"));
    EXPECT_EQ(0u, cache()->animationByName("zero")->getLoops());
    EXPECT_EQ(0u, cache()->animationByName("zero")->getFrames()->count());
    EXPECT_EQ(4u, cache()->animationByName("four")->getLoops());
}

TEST_F(AnimationCacheTest, RefusedPlistsAndTheTable)
{
    writeSheet();
    // Its only fault is the absent format number: frame a exists in the sheet, so "run" would have
    // been stored under a valid format.
    std::string noFormat = writePlist(
        "anims/bad.plist",
        dict("animations", dict("run", array("frames", names("a", "a", "a")))) +
            dict("properties", array("spritesheets", "<string>run_sheet.plist</string>")));
    std::string notPlist = dir.write("anims/broken.plist", "{ not a plist");
    StdoutCapture out;
    cache()->addAnimationsWithFile(noFormat.c_str());
    cache()->addAnimationsWithFile(notPlist.c_str());
    // An empty dictionary takes the third way out: it is reported as holding no animations, with
    // no file involved.
    cache()->addAnimationsWithDictionary(CCDictionary::create());
    std::string log = out.finish();
    EXPECT_EQ(nullptr, cache()->animationByName("run"));
    // The sheets were loaded before the version was examined.
    EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("a"));
    EXPECT_NE(std::string::npos, log.find("Invalid animation format"));
    EXPECT_NE(std::string::npos, log.find("CCAnimationCache: File could not be found"));
    EXPECT_NE(std::string::npos, log.find("Lantern: CCAnimationCache: No animations were found in provided dictionary."));

    CCAnimation* one = CCAnimation::create();
    CCAnimation* two = CCAnimation::create();
    // The second add under the same name replaces the first without a need to remove it.
    cache()->addAnimation(one, "x");
    cache()->addAnimation(two, "x");
    EXPECT_EQ(two, cache()->animationByName("x"));
    cache()->removeAnimationByName("x");
    // A null name is accepted and must do nothing.
    cache()->removeAnimationByName(nullptr);
    EXPECT_EQ(nullptr, cache()->animationByName("x"));
}

}  // namespace
