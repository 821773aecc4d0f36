/*
 * Supplies tests of sprite sheets and animations with a GL context, a temporary directory and the
 * means to fill it with images and property lists. A test nests the string helpers to form a
 * dictionary body, writePlist() wraps that in the XML envelope, and TearDown purges the shared
 * caches so that no entry reaches the next test.
 */
#ifndef LANTERN_TESTS_SPRITE_NODES_SPRITESHEETSUPPORT_H
#define LANTERN_TESTS_SPRITE_NODES_SPRITESHEETSUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/** A GL surface, a temporary directory for sheets and plists, and empty caches. */
class SpriteSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        CCConfiguration::purgeConfiguration();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    /** A 4 x 4 opaque PNG at the relative path; returns the full path. */
    std::string writePng(const std::string& relative) const
    {
        std::vector<unsigned char> rgba(4 * 4 * 4, 0xFF);
        CCImage image;
        // EXPECT is used because a fatal ASSERT may only stand in a function returning void. The
        // buffer holds 4 * 4 pixels of 4 bytes, 64 in all.
        EXPECT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 4, 4, 8));
        std::string path = dir.file(relative);
        EXPECT_TRUE(image.saveToFile(path.c_str(), false));
        return path;
    }
    /** Writes an XML property list whose root dictionary body is given. */
    std::string writePlist(const std::string& relative, const std::string& body) const
    {
        return dir.write(relative,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
                             "</dict>\n</plist>\n");
    }
    // Text goes in unescaped, so a caller must write characters such as & or < as XML entities.
    // The helpers nest: dict("a", real("x", "1")) yields the key a followed by a dict holding x.
    static std::string key(const std::string& k) { return "<key>" + k + "</key>"; }
    static std::string str(const std::string& k, const std::string& v) { return key(k) + "<string>" + v + "</string>"; }
    static std::string real(const std::string& k, const std::string& v) { return key(k) + "<real>" + v + "</real>"; }
    static std::string integer(const std::string& k, const std::string& v)
    {
        return key(k) + "<integer>" + v + "</integer>";
    }
    static std::string boolean(const std::string& k, bool v) { return key(k) + (v ? "<true/>" : "<false/>"); }
    static std::string dict(const std::string& k, const std::string& body) { return key(k) + "<dict>" + body + "</dict>"; }
    // Array elements carry no keys, so the body must be bare elements, not the output of the
    // helpers above.
    static std::string array(const std::string& k, const std::string& body)
    {
        return key(k) + "<array>" + body + "</array>";
    }

    HeadlessGL gl{8, 8};
    TempDir dir;
};

}  // namespace test
}  // namespace lantern

#endif
