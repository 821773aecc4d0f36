#ifndef LANTERN_TESTS_EXTENSIONS_BONEKIT_RENDERER_BONEKITRENDERERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_BONEKIT_RENDERER_BONEKITRENDERERFIXTURE_H

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CCScheduler.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "platform/CCImage.h"
#include "support/DirectorFixture.h"

namespace boneKit {
namespace test {

/** A director over a 64 x 64 surface, a fresh skeleton manager, and writers for skeleton,
 *  atlas and image files in the fixture's directory. */
class BoneKitRendererFixture : public lantern::test::DirectorFixture
{
protected:
    void TearDown() override
    {
        CCDBManager::destroyInstance();
        lantern::test::DirectorFixture::TearDown();
    }

    /** Writes an RGBA image: the left half red, the right half green, all opaque. */
    std::string writeImage(const std::string& name, int w, int h) const
    {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const bool left = x < w / 2;
                rgba.insert(rgba.end(), {static_cast<unsigned char>(left ? 255 : 0),
                                         static_cast<unsigned char>(left ? 0 : 255), 0, 255});
            }
        }
        lantern::CCImage image;
        EXPECT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), lantern::kFmtRawData,
                                            w, h, 8));
        const std::string path = dir.file(name);
        EXPECT_TRUE(image.saveToFile(path.c_str(), false));
        return path;
    }

    /** A skeleton "s" of one armature "a": bone "b" at (x, y), a slot "slot" on it showing the
 *  sub-texture "sq" with its pivot, and a 2-second clip "m" playing the given loops. */
    static std::string skeletonXml(float x, float y, float pivotX, float pivotY, const std::string& loop = "1",
                                   const std::string& colour = "")
    {
        return "<boneKit version=\"2.3\" frameRate=\"24\" name=\"s\"><armature name=\"a\">"
               "<bone name=\"b\"><transform x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" scX=\"1\" scY=\"1\"/></bone>"
               "<skin name=\"default\"><slot name=\"slot\" parent=\"b\" z=\"0\"><display name=\"sq\" type=\"image\">"
               "<transform scX=\"1\" scY=\"1\" pX=\"" + std::to_string(pivotX) + "\" pY=\"" + std::to_string(pivotY) +
               "\"/></display></slot></skin>"
               "<animation name=\"m\" duration=\"48\" scale=\"1\" fadeInTime=\"0\" loop=\"" + loop + "\">"
               "<timeline name=\"b\" scale=\"1\"><frame duration=\"48\"><transform x=\"" + std::to_string(x) +
               "\" y=\"" + std::to_string(y) + "\" scX=\"1\" scY=\"1\"/>" + colour + "</frame></timeline>"
               "</animation></armature></boneKit>";
    }

    /** An atlas "s" over image.png (8 x 4) whose sub-texture "sq" is its green right half. */
    static std::string atlasXml(const std::string& name = "s", const std::string& image = "image.png")
    {
        return "<TextureAtlas name=\"" + name + "\" imagePath=\"" + image +
               "\"><SubTexture name=\"sq\" x=\"4\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>";
    }

    /** Writes skeleton.xml, texture.xml and image.png into the subdirectory and returns its path. */
    std::string writeSkeletonDir(const std::string& sub, const std::string& skeleton, const std::string& atlas)
    {
        std::filesystem::create_directories(dir.file(sub));
        dir.write(sub + "/skeleton.xml", skeleton);
        dir.write(sub + "/texture.xml", atlas);
        writeImage(sub + "/image.png", 8, 4);
        return dir.file(sub);
    }

    static void runFrames(int frames, float dt = 1.0f / 60)
    {
        for (int i = 0; i < frames; ++i)
        {
            lantern::CCDirector::sharedDirector()->getScheduler()->update(dt);
        }
    }

    /** Runs the scheduler until the predicate holds or about ten seconds pass. */
    template <typename P>
    void runFramesUntil(P done)
    {
        lantern::CCScheduler* scheduler = lantern::CCDirector::sharedDirector()->getScheduler();
        for (int i = 0; i < 10000 && !done(); ++i)
        {
            scheduler->update(1.0f / 60);
            if (!done())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
};

}  // namespace test
}  // namespace boneKit

#endif
