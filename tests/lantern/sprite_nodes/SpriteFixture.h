/*
 * Gives sprite tests a small GL surface on which one point is one pixel, and builds textures from
 * literal pixel values. SetUp readies the GL state and matrices, the test draws, and TearDown
 * drops the shared objects so that the next test starts afresh.
 */
#ifndef LANTERN_TESTS_SPRITE_NODES_SPRITEFIXTURE_H
#define LANTERN_TESTS_SPRITE_NODES_SPRITEFIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/** A 64 x 64 headless surface with a 2-D projection over it and textures made from pixels. */
class SpriteFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        // Needs the current GL context checked just above, since it queries the driver.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        kmGLFreeAll();
        kmMat4 ortho;
        // World (0, 0) is the lower-left corner of the surface and (64, 64) the upper-right.
        kmMat4OrthographicProjection(&ortho, 0, 64, 0, 64, -1024, 1024);
        kmGLMatrixMode(MATRIX_MODE_PROJECTION);
        kmGLLoadIdentity();
        kmGLMultMatrix(&ortho);
        kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
        kmGLLoadIdentity();
        clear();
    }
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        // The pool goes while gl, a member, still exists, so textures freed here can still delete
        // their GL names.
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
        kmGLFreeAll();
    }
    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    /** An RGBA8888 texture from rows of pixels, the first row being the top. */
    static CCTexture2D* texture(int w, int h, const std::vector<unsigned int>& rgba)
    {
        std::vector<unsigned char> bytes;
        // Shifting takes the top byte first whatever the host's byte order: 0xFF0000FF becomes FF
        // 00 00 FF, opaque red.
        for (unsigned int p : rgba) {
            bytes.push_back((p >> 24) & 0xFF);
            bytes.push_back((p >> 16) & 0xFF);
            bytes.push_back((p >> 8) & 0xFF);
            bytes.push_back(p & 0xFF);
        }
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(bytes.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize(w, h));
        // The pool owns the texture; a caller that needs it after the pool empties must retain it.
        t->autorelease();
        return t;
    }
    /** Every pixel of the surface, bottom row first. */
    static std::vector<unsigned char> frame()
    {
        std::vector<unsigned char> out(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    HeadlessGL gl{64, 64};
};

}  // namespace test
}  // namespace lantern

#endif
