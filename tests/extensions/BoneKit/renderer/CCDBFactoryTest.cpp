/*
 * Tests the factory that reads skeleton and atlas files and builds image displays from them. Each
 * test writes its files, loads them into its own factory under a name, and then looks at what was
 * registered or logged. A display is made from a loaded atlas and a sub-texture name, so the atlas
 * has to be loaded before generateDisplay() is called.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BoneKitRendererFixture.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/renderer/CCDBAtlasNode.h"
#include "extensions/BoneKit/renderer/CCDBFactory.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"
#include "support/ScopedLogLevel.h"

using namespace boneKit;
using lantern::test::StdoutCapture;

namespace {

// The factory is a plain member, separate from the one inside the manager, so its maps start empty
// in each test.
class CCDBFactoryTest : public test::BoneKitRendererFixture
{
protected:
    CCDBFactory factory;
};

TEST_F(CCDBFactoryTest, LoadsBothFilesWithTheImageBesideTheAtlasFile)
{
    // Sets the log level for this test's scope, since the checks below read the messages about
    // names already in the cache.
    lantern::test::ScopedLogLevel debugLog;
    const std::string path = writeSkeletonDir("ui/hero", skeletonXml(0, 0, 0, 0), atlasXml());
    factory.loadSkeletonFile(path + "/skeleton.xml", "s");
    factory.loadTextureAtlasFile(path + "/texture.xml", "s");
    ASSERT_TRUE(factory.existSkeletonDataInDic("s"));
    CCDBTextureAtlas* atlas = dynamic_cast<CCDBTextureAtlas*>(factory.getTextureAtlas("s"));
    ASSERT_NE(nullptr, atlas);
    // The atlas file says just "image.png". The path is completed with the directory of the atlas
    // file, not with the working directory.
    EXPECT_EQ(path + "/image.png", atlas->getImagePath());
    ASSERT_NE(nullptr, atlas->getTextureAtlas());

    StdoutCapture out;
    factory.loadTextureAtlasFile(path + "/texture.xml", "s");
    factory.loadSkeletonFile(path + "/skeleton.xml", "s");
    const std::string text = out.finish();
    EXPECT_NE(std::string::npos, text.find("loadTextureAtlasFile, name s has already been in cache."));
    EXPECT_NE(std::string::npos, text.find("loadSkeletonFile, name s has already been in cache."));
    // Loading a name again keeps the atlas already there, so pointers to it remain valid.
    EXPECT_EQ(atlas, factory.getTextureAtlas("s"));
    EXPECT_EQ(1u, factory.textureAtlasMap.size());
}

TEST_F(CCDBFactoryTest, DamagedFilesAreLoggedAndRegisterNothing)
{
    // A good image is in place, so the rows that name it, or name none, fail for their own reason.
    writeImage("image.png", 8, 4);
    struct Case
    {
        bool skeleton;
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        {true, "missing", "", "cannot read"},
        {true, "truncated", "<boneKit version=\"2.3\" frameRate=\"24\" name=\"s\"><armature", "not a readable XML"},
        {true, "empty", " ", "not a readable XML"},
        {true, "old version", "<boneKit version=\"2.0\" frameRate=\"24\" name=\"s\"/>", "Nonsupport version!"},
        {true, "no frame rate", "<boneKit version=\"2.3\" name=\"s\"/>", "Invalid frameRate"},
        {false, "missing", "", "cannot read"},
        {false, "not XML", "TextureAtlas name=s", "not a readable XML"},
        {false, "no name", "<TextureAtlas imagePath=\"image.png\"/>", "not loaded"},
        {false, "no image path", "<TextureAtlas name=\"s\"/>", "Missing texture atlas imagePath"},
        {false, "empty image path", "<TextureAtlas name=\"s\" imagePath=\"\"/>", "no image"},
        {false, "no image", atlasXml("s", "nothing.png"), "no image"},
    };
    for (const Case& c : cases)
    {
        const std::string file = std::string(c.name) + (c.skeleton ? ".skeleton.xml" : ".texture.xml");
        // Empty bytes mean the file is not written at all, which makes the "missing" rows. The
        // "empty" row therefore holds a single space.
        const std::string path = c.bytes.empty() ? dir.file(file) : dir.write(file, c.bytes);
        StdoutCapture out;
        if (c.skeleton)
        {
            factory.loadSkeletonFile(path, "s");
        }
        else
        {
            factory.loadTextureAtlasFile(path, "s");
        }
        EXPECT_NE(std::string::npos, out.finish().find(c.log)) << c.name;
        // Both maps are checked after each row because the factory is shared by all rows, and a
        // leftover entry would blur the later ones.
        EXPECT_TRUE(factory.skeletonDataMap.empty()) << c.name;
        EXPECT_TRUE(factory.textureAtlasMap.empty()) << c.name;
    }
}

// The pivot is in pixels from the top-left corner, the anchor a fraction from the bottom-left. On
// the 100 x 50 sub-texture, (50, 25) gives 50 / 100 = 0.5 and 1 - 25 / 50 = 0.5, while (0, 0)
// gives (0, 1).
TEST_F(CCDBFactoryTest, ImageDisplaysTakeTheirAnchorFromThePivot)
{
    const std::string image = writeImage("big.png", 128, 64);
    dir.write("big.xml", "<TextureAtlas name=\"big\" imagePath=\"big.png\">"
                         "<SubTexture name=\"wide\" x=\"0\" y=\"0\" width=\"100\" height=\"50\"/></TextureAtlas>");
    factory.loadTextureAtlasFile(dir.file("big.xml"), "big");
    ITextureAtlas* atlas = factory.getTextureAtlas("big");
    ASSERT_NE(nullptr, atlas);
    struct Case
    {
        float pivotX, pivotY, anchorX, anchorY;
    } cases[] = {{50, 25, 0.5f, 0.5f}, {0, 0, 0, 1}, {100, 50, 1, 0}};
    for (const Case& c : cases)
    {
        // The caller owns the returned display, so each round frees its own.
        std::unique_ptr<Object> display(factory.generateDisplay(atlas, "wide", c.pivotX, c.pivotY));
        CCDBNode* wrapper = dynamic_cast<CCDBNode*>(display.get());
        ASSERT_NE(nullptr, wrapper);
        lantern::CCNode* node = wrapper->getNode();
        ASSERT_NE(nullptr, dynamic_cast<lantern::CCDBAtlasNode*>(node));
        EXPECT_FLOAT_EQ(c.anchorX, node->getAnchorPoint().x) << c.pivotX;
        EXPECT_FLOAT_EQ(c.anchorY, node->getAnchorPoint().y) << c.pivotY;
        // The width is that of the sub-texture, 100, not the 128 of the whole image.
        EXPECT_FLOAT_EQ(100, node->getContentSize().width);
        EXPECT_TRUE(node->isCascadeOpacityEnabled());
    }
}

// A missing sub-texture could be asked for again and again, so the message comes once for two
// requests. A null atlas gives no display either.
TEST_F(CCDBFactoryTest, AnUnknownSubTextureGivesNoDisplayAndIsLoggedOnce)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml());
    factory.loadTextureAtlasFile(path + "/texture.xml", "s");
    ITextureAtlas* atlas = factory.getTextureAtlas("s");
    ASSERT_NE(nullptr, atlas);
    StdoutCapture out;
    EXPECT_EQ(nullptr, factory.generateDisplay(atlas, "nope", 0, 0));
    EXPECT_EQ(nullptr, factory.generateDisplay(atlas, "nope", 0, 0));
    EXPECT_EQ(nullptr, factory.generateDisplay(nullptr, "sq", 0, 0));
    const std::string text = out.finish();
    const size_t first = text.find("has no sub-texture nope");
    ASSERT_NE(std::string::npos, first);
    // Searching on from just behind the first match proves there is no second message.
    EXPECT_EQ(std::string::npos, text.find("has no sub-texture nope", first + 1));
}

}  // namespace
