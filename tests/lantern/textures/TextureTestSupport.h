#ifndef LANTERN_TESTS_TEXTURES_TEXTURETESTSUPPORT_H
#define LANTERN_TESTS_TEXTURES_TEXTURETESTSUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "platform/CCImage.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace test {

/** GL surface of 16 x 16 with the capabilities probed; draws a texture over the whole
 *  surface with nearest sampling and reads texels back by quadrant. */
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        kmGLFreeAll();
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        glViewport(0, 0, 16, 16);
    }
    void TearDown() override
    {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
        CCConfiguration::purgeConfiguration();
    }
    /** Draws the texture opaque over the surface (image row 0 at the top). */
    static void drawFull(CCTexture2D* texture)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        texture->setAliasTexParameters();
        ccGLBlendFunc(GL_ONE, GL_ZERO);
        texture->drawInRect(CCRect(-1, -1, 2, 2));
    }
    /** Texel (col, row) of a 2 x 2 texture drawn by drawFull. */
    static Rgba quadrant(int col, int row) { return HeadlessGL::pixel(col * 8 + 4, (1 - row) * 8 + 4); }

    /** Writes RGBA pixels as a PNG (or JPEG when the name has no ".png") and returns the path. */
    static std::string writeImage(const TempDir& dir, const std::string& name, const std::vector<unsigned char>& rgba,
                                  int w, int h, bool keepAlpha)
    {
        CCImage image;
        std::vector<unsigned char> copy(rgba);
        EXPECT_TRUE(image.initWithImageData(copy.data(), static_cast<int>(copy.size()), kFmtRawData, w, h, 8));
        std::string path = dir.file(name);
        EXPECT_TRUE(image.saveToFile(path.c_str(), !keepAlpha));
        return path;
    }

    HeadlessGL gl{16, 16};
};

}  // namespace test
}  // namespace lantern

#endif
