/*
 * Writes small sheets and images to a test directory, loads them through the shared frame cache
 * and checks the frames, the log lines and what stays cached. Sheets cover the formats 0 to 3,
 * aliases, the search for a texture, bad input and the ways of removing frames. The cache also
 * remembers which sheets it has loaded, so the order of adds and removals within a test decides
 * whether a file is read again. Where messages matter, the capture starts before the calls and is
 * finished before the text is searched.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCObjectCensus.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "SpriteSheetSupport.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using lantern::test::StdoutCapture;

namespace {

class SpriteFrameCacheTest : public lantern::test::SpriteSheetTest
{
protected:
    // The cache is a shared singleton, so frames from one call are still there for the next ones
    // in the same test.
    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
    CCSpriteFrame* frame(const char* name) { return cache()->spriteFrameByName(name); }

    /** Sheet "<stem>.plist" with the frames and format, its image next to it as "<stem>.png". */
    std::string sheet(const std::string& stem, int format, const std::string& frames)
    {
        writePng(stem + ".png");
        // A negative format leaves the metadata dictionary out altogether; the cache then reads
        // the sheet as format 0. Without a texture name in the metadata, the image is found by the
        // sheet's own name, which is why both files use the same stem.
        std::string meta = format < 0 ? "" : dict("metadata", integer("format", std::to_string(format)));
        return writePlist(stem + ".plist", dict("frames", frames) + meta);
    }
};

// Compares the values in pixels. The ASSERT returns from this helper on a null frame, before the
// lines below would dereference it.
void expectFrame(CCSpriteFrame* f, CCRect rect, bool rotated, CCPoint offset, CCSize original)
{
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->getRectInPixels().equals(rect)) << f->getRectInPixels().origin.x << "," << f->getRectInPixels().origin.y
                                                    << " " << f->getRectInPixels().size.width << "x"
                                                    << f->getRectInPixels().size.height;
    EXPECT_EQ(rotated, f->isRotated());
    EXPECT_TRUE(f->getOffsetInPixels().equals(offset)) << f->getOffsetInPixels().x << "," << f->getOffsetInPixels().y;
    EXPECT_TRUE(f->getOriginalSizeInPixels().equals(original))
        << f->getOriginalSizeInPixels().width << "x" << f->getOriginalSizeInPixels().height;
}

TEST_F(SpriteFrameCacheTest, EachFormatGivesRectsOffsetsAndRotation)
{
    // Format 0 (no metadata at all): absolute original sizes; a missing one warns.
    std::string f0 = sheet("f0", -1,
                           dict("a0", real("x", "1") + real("y", "2") + real("width", "3") + real("height", "4") +
                                          real("offsetX", "0.5") + real("offsetY", "-1") +
                                          integer("originalWidth", "-40") + integer("originalHeight", "60")) +
                               dict("b0", real("x", "1") + real("width", "2") + real("height", "2") +
                                              integer("originalHeight", "6")));
    std::string f1 = sheet("f1", 1,
                           dict("a1", str("frame", "{{1,2},{3,4}}") + str("offset", "{1,-2}") +
                                          str("sourceSize", "{5,6}") + boolean("rotated", true)));
    std::string f2 = sheet("f2", 2,
                           dict("a2", str("frame", "{{4,3},{2,1}}") + str("offset", "{0,0}") +
                                          str("sourceSize", "{8,8}") + boolean("rotated", true)) +
                               dict("b2", str("frame", "junk")));
    std::string f3 = sheet("f3", 3,
                           dict("a3", str("spriteSize", "{10,20}") + str("spriteOffset", "{1,2}") +
                                          str("spriteSourceSize", "{12,24}") + str("textureRect", "{{2,4},{999,999}}") +
                                          boolean("textureRotated", true) +
                                          array("aliases", "<string>hero</string><string>shared</string>")) +
                               dict("b3", str("spriteSize", "{1,1}") + array("aliases", "<string>shared</string>")));
    StdoutCapture out;
    // The sheets go in one after another, and the single log gathers the warnings of all four.
    for (const std::string& plist : {f0, f1, f2, f3}) cache()->addSpriteFramesWithFile(plist.c_str());
    std::string log = out.finish(); 

    // The original width of -40 comes back as 40, while the negative offset keeps its sign.
    expectFrame(frame("a0"), CCRect(1, 2, 3, 4), false, CCPoint(0.5f, -1), CCSize(40, 60));
    // Keys left out read as zero: there is no y, no offset and no originalWidth, hence y 0 and an
    // original size of 0x6. The zero width is what sets off the warning below.
    expectFrame(frame("b0"), CCRect(1, 0, 2, 2), false, CCPointZero, CCSize(0, 6));
    EXPECT_NE(std::string::npos,
              log.find("addSpriteFramesWithDictionary : lantern: WARNING: originalWidth/Height not found on the "
                       "CCSpriteFrame. AnchorPoint won't work as expected. Regenrate the .plist"));
    // The sheet says rotated, but format 1 has no rotation and the flag is ignored.
    expectFrame(frame("a1"), CCRect(1, 2, 3, 4), false, CCPoint(1, -2), CCSize(5, 6));
    expectFrame(frame("a2"), CCRect(4, 3, 2, 1), true, CCPointZero, CCSize(8, 8));
    // An unreadable rect string gives an empty rect, and the frame is still added under its name.
    expectFrame(frame("b2"), CCRect(0, 0, 0, 0), false, CCPointZero, CCSize(0, 0));
    // Format 3 takes only the origin (2,4) from textureRect; the size 10x20 comes from spriteSize,
    // so the 999s must not appear.
    expectFrame(frame("a3"), CCRect(2, 4, 10, 20), true, CCPoint(1, 2), CCSize(12, 24));
    EXPECT_NE(nullptr, frame("a0")->getTexture());

    // Aliases: the later frame wins a shared alias, with one warning.
    EXPECT_EQ(frame("a3"), frame("hero"));
    // Both frames claim this alias. The one from b3 is read later and replaces the entry made for
    // a3.
    EXPECT_EQ(frame("b3"), frame("shared"));
    EXPECT_NE(std::string::npos,
              log.find("addSpriteFramesWithDictionary : lantern: WARNING: an alias with name shared already exists"));
}

TEST_F(SpriteFrameCacheTest, SheetsLoadOnceAndKeepFramesAlreadyCached)
{
    std::string plist = sheet("once", 2, dict("x", str("frame", "{{0,0},{2,2}}")));
    cache()->addSpriteFramesWithFile(plist.c_str());
    CCSpriteFrame* first = frame("x");
    ASSERT_NE(nullptr, first);
    cache()->removeSpriteFrameByName("x");
    EXPECT_EQ(nullptr, frame("x"));
    // The sheet is read again after a removal: its frame comes back.
    cache()->addSpriteFramesWithFile(plist.c_str());
    EXPECT_NE(nullptr, frame("x"));
    cache()->removeSpriteFrameByName("x");

    // Re-read after a removal; a name still present is kept, addSpriteFrame replaces it.
    CCSpriteFrame* mine = CCSpriteFrame::create("mine.png", CCRect(0, 0, 1, 1));
    cache()->addSpriteFrame(mine, "x");
    // The removal above allows the sheet to be read again, so this call really meets a name that
    // is already taken.
    cache()->addSpriteFramesWithFile(plist.c_str());
    EXPECT_EQ(mine, frame("x"));
    cache()->removeSpriteFrames();
    cache()->addSpriteFramesWithFile(plist.c_str());
    // Clearing the cache dropped both the frame and the record of loaded sheets, so the name is
    // now filled from the sheet. The pool still holds the old frame, so its address can't be
    // reused and the comparison means something.
    EXPECT_NE(mine, frame("x"));
    EXPECT_NE(nullptr, frame("x"));

    cache()->removeSpriteFramesFromFile(plist.c_str());
    EXPECT_EQ(nullptr, frame("x"));
}

TEST_F(SpriteFrameCacheTest, TexturePathRules)
{
    lantern::test::ScopedLogLevel debugLog;
    writePng("ui/sheet.png");
    // With no metadata the image path comes from the sheet's path: ui/sheet.plist leads to
    // ui/sheet.png.
    std::string plist = writePlist("ui/sheet.plist", dict("frames", dict("s", str("x", "1"))));
    writePng("ui/art/other.png");
    // A texture name in the metadata is relative to the sheet's folder, so art/other.png becomes
    // ui/art/other.png.
    std::string named = writePlist("ui/named.plist", dict("frames", dict("n", str("x", "1"))) +
                                                         dict("metadata", str("textureFileName", "art/other.png")));
    std::string nameless = writePlist("nopng.plist", dict("frames", dict("z", str("x", "1"))));

    StdoutCapture out;
    cache()->addSpriteFramesWithFile(plist.c_str());
    cache()->addSpriteFramesWithFile(named.c_str());
    cache()->addSpriteFramesWithFile(nameless.c_str());
    std::string log = out.finish(); 
    EXPECT_NE(std::string::npos,
              log.find("Lantern: CCSpriteFrameCache: Trying to use file " + dir.file("ui/sheet.png") + " as texture"));
    ASSERT_NE(nullptr, frame("s"));
    ASSERT_NE(nullptr, frame("n"));
    // The texture cache returns the same object for a path it has already loaded, so equal
    // pointers prove which file the frame uses.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(dir.file("ui/art/other.png").c_str()),
              frame("n")->getTexture());
    // No image: nothing added, not recorded as loaded.
    EXPECT_EQ(nullptr, frame("z"));
    // The line names the image and the sheet.
    EXPECT_NE(std::string::npos, log.find("Lantern: CCSpriteFrameCache: Couldn't load texture " + dir.file("nopng.png")
                                          + " of " + nameless + "\n"))
        << log;
    // Only the image was lacking. The same call succeeds once it exists, which it could not do if
    // the sheet had been marked as loaded.
    writePng("nopng.png");
    cache()->addSpriteFramesWithFile(nameless.c_str());
    EXPECT_NE(nullptr, frame("z"));
}

TEST_F(SpriteFrameCacheTest, UnreadableOrUnsupportedPlistsChangeNothing)
{
    writePng("bad.png");
    std::string notPlist = dir.write("bad.plist", "this is not a property list");
    std::string format9 = sheet("nine", 9, dict("q", str("frame", "{{0,0},{1,1}}")));
    StdoutCapture out;
    cache()->addSpriteFramesWithFile(notPlist.c_str());
    // Here the texture is given and its image exists, so the plist is the only thing that can
    // fail.
    cache()->addSpriteFramesWithFile(notPlist.c_str(), dir.file("bad.png").c_str());
    cache()->removeSpriteFramesFromFile(notPlist.c_str());
    cache()->addSpriteFramesWithFile(format9.c_str());
    cache()->addSpriteFramesWithFile(dir.file("missing.plist").c_str());
    std::string log = out.finish(); 
    EXPECT_EQ(nullptr, frame("q"));
    EXPECT_NE(std::string::npos, log.find("Lantern: CCSpriteFrameCache: couldn't read plist file " + notPlist));
    EXPECT_NE(std::string::npos,
              log.find("format is not supported for CCSpriteFrameCache addSpriteFramesWithDictionary:textureFilename:"));

    // Once it has become readable it loads: the failure was not recorded.
    writePlist("bad.plist", dict("frames", dict("ok", str("x", "1"))));
    cache()->addSpriteFramesWithFile(notPlist.c_str());
    EXPECT_NE(nullptr, frame("ok"));
}

// The refusal of a format is an assertion, which a script sees as a Lua error that unwinds: the
// property list read for the call goes with it, however often it is tried.
TEST_F(SpriteFrameCacheTest, ARefusedFormatThatUnwindsLeavesNothingBehind)
{
    writePng("nine.png");
    const std::string format9 = sheet("nine", 9, dict("q", str("frame", "{{0,0},{1,1}}")));
    const std::string texture = dir.file("nine.png");
    lantern::test::RecordingScriptEngine* engine = lantern::test::RecordingScriptEngine::install();
    // Throwing from the handler leaves the add call midway, as a script error would, so only
    // cleanup that runs during unwinding can free what it holds.
    engine->onCall = [](const lantern::test::RecordingScriptEngine::Call& c) {
        if (c.name == "handleAssert")
            throw std::runtime_error(c.str);
    };
    // Loads the texture and, on the next line, creates the cache before the first count. Both stay
    // alive after the loop and would otherwise show up as a difference.
    CCTextureCache::sharedTextureCache()->addImage(texture.c_str());
    cache();
    CCObjectCensus::enable();
    // Objects waiting in the pool still count as alive, so it is emptied before both counts.
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    const std::map<std::string, int> before = CCObjectCensus::counts();
    // Twenty rounds of two calls: one object left behind per call would show as 40, which is hard
    // to mistake for noise.
    for (int i = 0; i < 20; i++)
    {
        EXPECT_THROW(cache()->addSpriteFramesWithFile(format9.c_str()), std::runtime_error);
        EXPECT_THROW(cache()->addSpriteFramesWithFile(format9.c_str(), texture.c_str()), std::runtime_error);
    }
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "");
    // Takes the throwing handler away so that nothing after this point can throw through it.
    engine->onCall = nullptr;
    EXPECT_EQ(nullptr, frame("q"));
}

TEST_F(SpriteFrameCacheTest, LookupsAndRemovals)
{
    lantern::test::ScopedLogLevel debugLog;
    std::string plist = sheet("look", 3,
                              dict("a", str("spriteSize", "{1,1}") + array("aliases", "<string>alias_a</string>")) +
                                  dict("b", str("spriteSize", "{1,1}")));
    cache()->addSpriteFramesWithFile(plist.c_str());
    StdoutCapture out;
    EXPECT_EQ(nullptr, frame("nothing"));
    cache()->removeSpriteFrameByName("b");
    // Removing through the alias removes the frame and the alias.
    cache()->removeSpriteFrameByName("alias_a");
    EXPECT_EQ(nullptr, frame("a"));
    EXPECT_EQ(nullptr, frame("alias_a"));
    EXPECT_EQ("", out.finish());

    cache()->removeSpriteFrames();
    cache()->addSpriteFramesWithFile(plist.c_str());
    // A null dictionary is accepted and removes nothing; the lookup of b right after depends on
    // that.
    cache()->removeSpriteFramesFromDictionary(nullptr);
    CCSpriteFrame* held = frame("b");
    // A frame counts as unused when only the cache refers to it. This reference carries b through
    // the first sweep, and once it is released the second sweep drops it.
    held->retain();
    cache()->removeSpriteFrameByName("a");  // the alias stays behind
    StdoutCapture log;
    // The alias still leads to the name a, which is gone, so the lookup gives null and logs that
    // nothing was found.
    EXPECT_EQ(nullptr, frame("alias_a"));
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(held, frame("b"));
    held->release();
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(nullptr, frame("b"));
    std::string text = log.finish();
    EXPECT_NE(std::string::npos, text.find("Lantern: CCSpriteFrameCache: Frame 'alias_a' not found"));
    EXPECT_NE(std::string::npos, text.find("Lantern: CCSpriteFrameCache: removing unused frame: b"));

    cache()->addSpriteFramesWithFile(plist.c_str());
    CCTexture2D* texture = frame("a")->getTexture();
    // Both frames were cut from the sheet's one image, so removing by its texture takes both.
    cache()->removeSpriteFramesFromTexture(texture);
    EXPECT_EQ(nullptr, frame("a"));
    EXPECT_EQ(nullptr, frame("b"));
}

}  // namespace
